// The settings of the installation: KEY=VALUE lines, `#` starts a comment line.

#include <cmath>
#include <cstdio>
#include <fstream>

#include "backends/common/paths.h"
#include "backends/common/report.h"
#include "backends/common/settings_source.h"
#include "platform/parse.h"

namespace zv::settings {

namespace {

std::string_view trim(std::string_view s) {
    const char* space = " \t\r\n";
    std::size_t first = s.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

std::string plain(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}

}  // namespace

std::filesystem::path defaultFile() {
    return paths::configDirectory() / "settings.ini";
}

FileSettings::FileSettings(const std::vector<std::pair<std::string, std::string>>& commandLine,
                           std::filesystem::path file)
    : filePath_(std::move(file)) {
    for (auto& [key, value] : commandLine) commandLine_[key] = value;
}

void FileSettings::readFile() {
    fileRead_ = true;
    std::ifstream in(filePath_);
    if (!in) return;  // No settings file is the usual case: every default holds.
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string_view text = trim(line);
        if (text.empty() || text.front() == '#') continue;
        std::size_t eq = text.find('=');
        std::string_view key = eq == std::string_view::npos ? "" : trim(text.substr(0, eq));
        if (key.empty()) {
            backend::report("settings file " + filePath_.string() + " line " +
                            std::to_string(number) + ": expected KEY=VALUE, skipped");
            continue;
        }
        file_[std::string(key)] = std::string(trim(text.substr(eq + 1)));
    }
}

const std::string* FileSettings::lookUp(std::string_view key) {
    if (auto it = commandLine_.find(key); it != commandLine_.end()) return &it->second;
    if (!fileRead_) readFile();
    if (auto it = file_.find(key); it != file_.end()) return &it->second;
    return nullptr;
}

std::string FileSettings::text(std::string_view key, std::string_view defaultValue) {
    const std::string* value = lookUp(key);
    return value ? *value : std::string(defaultValue);
}

double FileSettings::number(std::string_view key, double defaultValue) {
    const std::string* value = lookUp(key);
    if (!value) return defaultValue;
    double parsed = 0;
    const char* end = value->data() + value->size();
    auto [ptr, ec] = parseNumber(value->data(), end, parsed);
    if (ec == std::errc() && ptr == end && std::isfinite(parsed)) return parsed;
    if (badNumbersReported_.emplace(key).second)
        backend::report("setting " + std::string(key) + " = \"" + *value +
                        "\" is not a number; using " + plain(defaultValue));
    return defaultValue;
}

}  // namespace zv::settings
