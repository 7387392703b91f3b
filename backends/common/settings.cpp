// The settings of the installation: KEY=VALUE lines, `#` starts a comment line.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include "backends/common/paths.h"
#include "backends/common/report.h"
#include "backends/common/settings_source.h"
#include "platform/parse.h"
#include "platform/settings.h"

namespace zv {

namespace {

struct Sources {
    std::map<std::string, std::string, std::less<>> commandLine;
    std::map<std::string, std::string, std::less<>> file;
    std::filesystem::path filePath = settings::defaultFile();
    bool fileRead = false;
    std::set<std::string, std::less<>> badNumbersReported;
};

Sources& sources() {
    static Sources s;
    return s;
}

std::string_view trim(std::string_view s) {
    const char* space = " \t\r\n";
    std::size_t first = s.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

void readFile(Sources& s) {
    s.fileRead = true;
    std::ifstream in(s.filePath);
    if (!in) return;  // No settings file is the usual case: every default holds.
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string_view text = trim(line);
        if (text.empty() || text.front() == '#') continue;
        std::size_t eq = text.find('=');
        std::string_view key = eq == std::string_view::npos ? "" : trim(text.substr(0, eq));
        if (key.empty()) {
            backend::report("settings file " + s.filePath.string() + " line " +
                            std::to_string(number) + ": expected KEY=VALUE, skipped");
            continue;
        }
        s.file[std::string(key)] = std::string(trim(text.substr(eq + 1)));
    }
}

std::string plain(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}

const std::string* lookUp(std::string_view key) {
    Sources& s = sources();
    if (auto it = s.commandLine.find(key); it != s.commandLine.end()) return &it->second;
    if (!s.fileRead) readFile(s);
    if (auto it = s.file.find(key); it != s.file.end()) return &it->second;
    return nullptr;
}

}  // namespace

namespace settings {

std::filesystem::path defaultFile() {
    return paths::configDirectory() / "settings.ini";
}

void installSettings(const std::vector<std::pair<std::string, std::string>>& commandLine,
                     std::filesystem::path file) {
    Sources& s = sources();
    s = Sources{};
    for (auto& [key, value] : commandLine) s.commandLine[key] = value;
    s.filePath = std::move(file);
}

}  // namespace settings

namespace Settings {

std::string text(std::string_view key, std::string_view defaultValue) {
    const std::string* value = lookUp(key);
    return value ? *value : std::string(defaultValue);
}

double number(std::string_view key, double defaultValue) {
    const std::string* value = lookUp(key);
    if (!value) return defaultValue;
    double parsed = 0;
    const char* end = value->data() + value->size();
    auto [ptr, ec] = parseNumber(value->data(), end, parsed);
    if (ec == std::errc() && ptr == end && std::isfinite(parsed)) return parsed;
    if (sources().badNumbersReported.emplace(key).second)
        backend::report("setting " + std::string(key) + " = \"" + *value +
                        "\" is not a number; using " + plain(defaultValue));
    return defaultValue;
}

}  // namespace Settings

}  // namespace zv
