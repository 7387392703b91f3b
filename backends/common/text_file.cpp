/*
 * Reads in chunks of up to 16 KiB until the end of the input, and sends each failure through one
 * helper that passes on the reason and closes the descriptor.
 */
#include "backends/common/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zv {

std::optional<std::string> readTextFile(const std::string& path, std::size_t limit,
                                        std::string* why) {
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // The reason is built before this runs, so the close cannot change errno first; standard input
    // stays open because it was not opened here.
    auto fail = [&](std::string reason) -> std::optional<std::string> {
        if (why) *why = std::move(reason);
        if (fd >= 0 && !standardInput) ::close(fd);
        return std::nullopt;
    };
    if (fd < 0) return fail(std::strerror(errno));
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) return fail("it is a directory");

    std::string text;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::strerror(errno));
        if (n == 0) break;
        // Checked before the append, so the text never outgrows the limit: with a limit of 10, ten
        // bytes pass and an eleventh fails.
        if (text.size() + std::size_t(n) > limit)
            return fail("it is longer than " + std::to_string(limit) + " bytes");
        text.append(buffer, std::size_t(n));
    }
    if (!standardInput) ::close(fd);
    return text;
}

}  // namespace zv
