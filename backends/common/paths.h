#pragma once
// Where the game keeps its files: saved data under the XDG data directory, the
// settings file under the XDG configuration directory and what it can make again (the
// art) under the XDG cache directory.

#include <filesystem>
#include <string>

namespace zv::paths {

// $XDG_DATA_HOME/zarvella, else ~/.local/share/zarvella.
std::filesystem::path dataDirectory();
// $XDG_CONFIG_HOME/zarvella, else ~/.config/zarvella.
std::filesystem::path configDirectory();
// $XDG_CACHE_HOME/zarvella, else ~/.cache/zarvella; none (empty) in the browser build.
std::filesystem::path cacheDirectory();
// Creates `dir` and its parents; false with the reason in `error` when that fails.
bool makeDirectories(const std::filesystem::path& dir, std::string* error);

}  // namespace zv::paths
