// The settings of the installation: KEY=VALUE lines, `#` starts a comment line.

#include <cmath>
#include <cstdio>
#include <fstream>

#include "backends/common/paths.h"
#include "backends/common/report.h"
#include "backends/common/settings_source.h"
#include "backends/common/text_file.h"
#include "platform/parse.h"

namespace zv::settings {

namespace {

// The result is a view into the caller's text and lasts only as long as that text. Counting \r as
// blank lets files with Windows line ends read the same.
std::string_view trim(std::string_view s) {
    const char* space = " \t\r\n";
    std::size_t first = s.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// A settings file is a few dozen short lines.
constexpr std::size_t kMaxSettingsBytes = 64 << 10;
constexpr std::size_t kMaxLineLength = 4096;
constexpr int kReportedSkips = 3;

// %g keeps six significant digits: 0.5 prints as 0.5, 1234567 as 1.23457e+06.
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
    // Set before the outcome is known, so a missing or unreadable file is neither tried nor
    // reported again.
    fileRead_ = true;
    // No settings file is the usual case: every default holds.
    if (!std::filesystem::exists(filePath_)) return;
    std::string why;
    std::optional<std::string> text = readTextFile(filePath_.string(), kMaxSettingsBytes, &why);
    if (!text) {
        backend::report("cannot read the settings file " + filePath_.string() + " (" + why +
                        "); every setting keeps its default");
        return;
    }
    file_ = parseSettings(*text, filePath_.string());
}

std::map<std::string, std::string, std::less<>> parseSettings(std::string_view text,
                                                              const std::string& source) {
    std::map<std::string, std::string, std::less<>> values;
    int skipped = 0;
    // Every bad line is counted but only three are printed: with ten of them, the closing message
    // says 7 more.
    auto skip = [&](int number, const char* why) {
        // A file of junk says so in a few lines, not in one line per line.
        if (++skipped <= kReportedSkips)
            backend::report("settings file " + source + " line " + std::to_string(number) + ": " +
                            why + ", skipped");
    };
    std::size_t pos = 0;
    for (int number = 1; pos < text.size(); ++number) {
        std::size_t newline = text.find('\n', pos);
        std::string_view line = text.substr(
            pos, newline == std::string_view::npos ? std::string_view::npos : newline - pos);
        pos = newline == std::string_view::npos ? text.size() : newline + 1;
        if (line.size() > kMaxLineLength) {
            skip(number, "longer than 4096 characters");
            continue;
        }
        line = trim(line);
        if (line.empty() || line.front() == '#') continue;
        std::size_t eq = line.find('=');
        // A line without = gets an empty key, so "abc" and "=5" fail the same check.
        std::string_view key = eq == std::string_view::npos ? "" : trim(line.substr(0, eq));
        if (key.empty()) {
            skip(number, "expected KEY=VALUE");
            continue;
        }
        // The split is at the first =, so "a = b=c" stores "b=c" under a. A repeated key keeps its
        // last value, and "a=" stores an empty string, which still counts as set.
        values[std::string(key)] = std::string(trim(line.substr(eq + 1)));
    }
    if (skipped > kReportedSkips)
        backend::report("settings file " + source + ": " +
                        std::to_string(skipped - kReportedSkips) + " more line(s) skipped");
    return values;
}

// A key on the command line is answered without reading the file. The pointer refers into one of
// the two maps; null means neither has the key.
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
    // The whole value must be consumed, so a number with text after it is refused, as are infinity
    // and NaN.
    if (ec == std::errc() && ptr == end && std::isfinite(parsed)) return parsed;
    if (badNumbersReported_.emplace(key).second)
        backend::report("setting " + std::string(key) + " = \"" + *value +
                        "\" is not a number; using " + plain(defaultValue));
    return defaultValue;
}

// The default passes through the same bounds as a value that was read: with 0 and 10, 25 becomes
// 10. std::clamp requires that least does not exceed most.
double FileSettings::number(std::string_view key, double defaultValue, double least, double most) {
    const double value = number(key, defaultValue);
    if (value >= least && value <= most) return value;
    const double held = std::clamp(value, least, most);
    // The set is shared with the unbounded number(), so a key gets one complaint, whichever check
    // it failed first.
    if (badNumbersReported_.emplace(key).second)
        backend::report("setting " + std::string(key) + " = " + plain(value) + " is outside " +
                        plain(least) + " to " + plain(most) + "; using " + plain(held));
    return held;
}

// The new value takes effect in memory first, so it holds even when the file cannot be written and
// false is returned. A failed write assigns through why, which must not be null.
bool FileSettings::keep(std::string_view key, std::string_view value, std::string* why) {
    // readFile() replaces the whole map, so reading after the assignment below could lose the new
    // value.
    if (!fileRead_) readFile();
    file_[std::string(key)] = std::string(value);
    // lookUp() asks the command line first; without this the old pair would hide the new value.
    if (auto it = commandLine_.find(key); it != commandLine_.end()) it->second = value;
    std::string text;
    if (std::filesystem::exists(filePath_)) {
        std::optional<std::string> old = readTextFile(filePath_.string(), kMaxSettingsBytes, why);
        if (!old) return false;
        text = std::move(*old);
    }
    // The last KEY= line is the one that counts when reading; it is the one changed.
    std::size_t at = std::string::npos;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string_view line = trim(std::string_view(text).substr(pos, end - pos));
        const std::size_t eq = line.find('=');
        if (!line.empty() && line.front() != '#' && eq != std::string_view::npos &&
            trim(line.substr(0, eq)) == key)
            at = pos;
        pos = end + 1;
    }
    const std::string entry = std::string(key) + "=" + std::string(value);
    if (at == std::string::npos) {
        // Without this newline the entry would be glued to an unfinished last line.
        if (!text.empty() && text.back() != '\n') text += '\n';
        text += entry + "\n";
    } else {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        // For "a=1\nb=2\n" and b=5, at is 4 and end is 7, so three characters are replaced and the
        // newline stays.
        text.replace(at, end - at, entry);
    }
    if (!paths::makeDirectories(filePath_.parent_path(), why)) return false;
    // The text goes to a neighbouring file that is then renamed over the settings, so a failed
    // write leaves the old file whole.
    const std::filesystem::path temp = filePath_.string() + ".tmp";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a full disk may show only here; the stream is therefore
    // tested afterwards.
    out.close();
    std::error_code ec;
    if (out) std::filesystem::rename(temp, filePath_, ec);
    if (!out || ec) {
        std::filesystem::remove(temp, ec);
        *why = "cannot write " + filePath_.string();
        return false;
    }
    return true;
}

}  // namespace zv::settings
