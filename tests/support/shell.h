#pragma once
// Runs a shell command line with its own standard output and error captured, for
// tests of how the binary behaves as a command (exit codes, messages, installed files).

#include <string>

namespace zv::test {

struct ShellResult {
    int exitCode = -1;
    std::string out, err;
};

// `command` runs under /bin/sh with standard input from /dev/null.
ShellResult shell(const std::string& command);

// The game as a command line for a shell. Under the leak checker it starts with the GL and
// udev libraries that SDL unloads at quit already loaded (see tests/CMakeLists.txt).
std::string gameCommand();

}  // namespace zv::test
