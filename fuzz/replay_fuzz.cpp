// The replay file's parser on any bytes: it answers with a replay or with a reason, and a
// replay it accepts writes back to lines it reads again.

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
    std::string text = zv::app::replayStartLines(replay->start);
    for (const zv::app::ReplayEntry& entry : replay->entries) text += zv::app::replayLine(entry);
    if (!zv::app::parseReplay(text, &error)) __builtin_trap();
    return 0;
}
