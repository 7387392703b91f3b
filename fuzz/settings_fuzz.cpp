// The settings file parser on any bytes.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "backends/common/settings_source.h"

// Fails when the parser hands back an entry with an empty key; values are not checked, and input
// without entries passes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto values = zv::settings::parseSettings(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.ini");
    for (auto& [key, value] : values)
        if (key.empty()) __builtin_trap();
    return 0;
}
