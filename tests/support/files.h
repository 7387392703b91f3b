#pragma once
// Whole files read and written in one call, byte for byte, for tests that make or check them.

#include <filesystem>
#include <string>
#include <string_view>

namespace zv::test {

// The file's bytes; "" when it cannot be read.
std::string readFile(const std::filesystem::path& path);
// Makes the file hold exactly `bytes`, replacing what it held.
void writeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace zv::test
