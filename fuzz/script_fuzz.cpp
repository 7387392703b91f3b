// The headless runner's script parser on any bytes: it answers with commands or with
// a message naming a line, and never reads past what it was given.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/commands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto commands =
        zv::app::parseCommands(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (!commands && error.empty()) __builtin_trap();
    return 0;
}
