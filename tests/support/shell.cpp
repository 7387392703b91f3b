/*
 * Runs a command through the system shell with its output sent to two temporary files, which are
 * read back and removed before the result is returned.
 */
#include "tests/support/shell.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/files.h"

#ifndef ZV_KEEP_LOADED
#define ZV_KEEP_LOADED ""
#endif

namespace zv::test {

std::string gameCommand() {
    const std::string keep = ZV_KEEP_LOADED;
    return (keep.empty() ? "" : "env LD_PRELOAD='" + keep + "' ") + std::string(ZV_BINARY);
}

ShellResult shell(const std::string& command) {
    static int serial = 0;
    // The process id separates test programs running side by side, and the serial separates calls
    // within one.
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() /
        ("zv_shell_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
    const std::string out = base.string() + ".out", err = base.string() + ".err";
    // The parentheses make the redirections cover the whole command: in "a; b" they would
    // otherwise apply to b alone.
    const std::string line = "( " + command + " ) </dev/null >'" + out + "' 2>'" + err + "'";
    const int status = std::system(line.c_str());
    ShellResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readFile(out);
    result.err = readFile(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return result;
}

}  // namespace zv::test
