/*
 * Runs a command line through the system shell and returns its exit code and both output streams,
 * which pass through temporary files deleted before returning.
 */
#include "tests/support/shell.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace zv::test {

namespace {

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

ShellResult shell(const std::string& command) {
    static int serial = 0;
    // The process id separates test programs running at once, and the serial separates calls
    // within one.
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() /
        ("zv_shell_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
    const std::string out = base.string() + ".out", err = base.string() + ".err";
    // The parentheses make the redirections cover the whole command, so "a; b" has both outputs
    // captured.
    const std::string line = "( " + command + " ) </dev/null >'" + out + "' 2>'" + err + "'";
    const int status = std::system(line.c_str());
    ShellResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = slurp(out);
    result.err = slurp(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return result;
}

}  // namespace zv::test
