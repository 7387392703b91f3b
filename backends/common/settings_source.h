#pragma once
// The settings of a desktop installation: the `--option KEY=VALUE` pairs of the command
// line first, then the settings file, then the caller's default.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/backend.h"

namespace zv::settings {

// $XDG_CONFIG_HOME/zarvella/settings.ini (else ~/.config/zarvella/settings.ini).
std::filesystem::path defaultFile();

// The file is read on first use, once; a line it cannot use and a value that is not a
// number are reported, each once.
class FileSettings final : public engine::SettingsSource {
  public:
    explicit FileSettings(const std::vector<std::pair<std::string, std::string>>& commandLine,
                          std::filesystem::path file = defaultFile());

    std::string text(std::string_view key, std::string_view defaultValue) override;
    double number(std::string_view key, double defaultValue) override;
    double number(std::string_view key, double defaultValue, double least, double most) override;
    // Rewrites the file with the key's line changed (or added), every other line as it was.
    bool keep(std::string_view key, std::string_view value, std::string* why) override;

  private:
    const std::string* lookUp(std::string_view key);
    void readFile();

    std::map<std::string, std::string, std::less<>> commandLine_;
    std::map<std::string, std::string, std::less<>> file_;
    std::filesystem::path filePath_;
    bool fileRead_ = false;
    std::set<std::string, std::less<>> badNumbersReported_;
};

// KEY=VALUE lines ('#' starts a comment line); lines that are not, or are too long, are
// skipped and reported (the first few of them) as lines of `source`.
std::map<std::string, std::string, std::less<>> parseSettings(std::string_view text,
                                                              const std::string& source);

}  // namespace zv::settings
