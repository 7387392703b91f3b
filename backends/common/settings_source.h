#pragma once
// Where zv::Settings finds its values: the `--option KEY=VALUE` pairs of the command
// line first, then the settings file, then the caller's default.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv::settings {

// $XDG_CONFIG_HOME/zarvella/settings.ini (else ~/.config/zarvella/settings.ini).
std::filesystem::path defaultFile();

// Installs the command line's values and the file to read (read on first use, once).
void installSettings(const std::vector<std::pair<std::string, std::string>>& commandLine,
                     std::filesystem::path file = defaultFile());

// KEY=VALUE lines ('#' starts a comment line); lines that are not, or are too long, are
// skipped and reported (the first few of them) as lines of `source`.
std::map<std::string, std::string, std::less<>> parseSettings(std::string_view text,
                                                              const std::string& source);

}  // namespace zv::settings
