#pragma once
// Runs the zarvella binary headless with its trace on standard output and reads the
// trace back as JSON, one object per line. Each run gets a fresh directory for its
// store, script and XDG folders, removed when the last copy of the result goes.

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/trace.h"

namespace zv::test {

// The run's trace, with the queries of TraceLog.
struct RunResult : TraceLog {
    int exitCode = -1;  // 128 + the signal when it was killed
    std::string out, err;
    std::filesystem::path dir;         // the run's own directory
    std::filesystem::path store;       // the store file the run used
    std::shared_ptr<const void> keep;  // holds `dir` alive

    bool ok() const { return exitCode == 0; }
    // The trace lines as they were written, for byte comparisons.
    const std::string& rawTrace() const { return out; }
};

struct RunRequest {
    std::vector<std::string> args;
    std::string script;     // written to a file and passed with --script when not empty
    std::string stdinText;  // the run's standard input
    std::vector<std::pair<std::string, std::string>> env;  // set for the run only
    double timeoutSeconds = 120;
};

// `--headless --trace -`, a store in the run's directory unless `args` names one,
// then `args`; `script` as the run's script file when not empty.
RunResult runGame(std::vector<std::string> args, std::string script = "");
RunResult runGame(const RunRequest& request);

// One script line: `command` at `t` s.
std::string at(double t, const std::string& command);
// Play starts at 1.5 s; four hits from `death` on take the four lives, the last at
// `death` + 0.3 s.
std::string dieAt(double death);

// A fresh directory removed with the last copy of the handle (for tests that make files).
std::shared_ptr<const std::filesystem::path> makeTempDir();

}  // namespace zv::test
