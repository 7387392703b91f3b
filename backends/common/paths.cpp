#include "backends/common/paths.h"

#include <cstdlib>
#include <system_error>

namespace zv::paths {

namespace {

// The XDG rules: an absolute path in the variable wins, else the fallback under home.
std::filesystem::path xdgBase(const char* variable, const char* homeRelative) {
    // A relative value is passed over, as if the variable were unset.
    if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
    const char* home = std::getenv("HOME");
    // With HOME unset or empty the path becomes relative to the working directory, such as
    // ./.config/zarvella.
    std::filesystem::path base = home && home[0] ? home : ".";
    return base / homeRelative;
}

}  // namespace

std::filesystem::path dataDirectory() {
    return xdgBase("XDG_DATA_HOME", ".local/share") / "zarvella";
}

std::filesystem::path configDirectory() {
    return xdgBase("XDG_CONFIG_HOME", ".config") / "zarvella";
}

std::filesystem::path cacheDirectory() {
#if defined(__EMSCRIPTEN__)
    // A browser keeps its own cache of the page's files; the art is drawn at every start.
    return {};
#else
    return xdgBase("XDG_CACHE_HOME", ".cache") / "zarvella";
#endif
}

bool makeDirectories(const std::filesystem::path& dir, std::string* error) {
    if (dir.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // An error alone is not failure: what counts is whether a directory stands there afterwards.
    if (ec && !std::filesystem::is_directory(dir)) {
        if (error) *error = "cannot create " + dir.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace zv::paths
