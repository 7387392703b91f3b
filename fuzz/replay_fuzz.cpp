// The replay file's parser on any bytes: it answers with a replay or with a reason, and a
// replay it accepts writes back to a file it reads again, with digests that match.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto replay =
        zv::app::parseReplay(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (!replay) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    auto again = zv::app::parseReplay(zv::app::replayText(*replay), &error);
    if (!again || !again->edited.empty()) __builtin_trap();
    return 0;
}
