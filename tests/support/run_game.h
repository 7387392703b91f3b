#pragma once
// Runs the zarvella binary headless with its trace on standard output and reads the
// trace back as JSON, one object per line. Each run gets a fresh directory for its
// store, script and XDG folders, removed when the last copy of the result goes.

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv::test {

using Json = nlohmann::json;

struct RunResult {
    int exitCode = -1;  // 128 + the signal when it was killed
    std::string out, err;
    std::vector<Json> trace;
    std::filesystem::path dir;         // the run's own directory
    std::filesystem::path store;       // the store file the run used
    std::shared_ptr<const void> keep;  // holds `dir` alive

    bool ok() const { return exitCode == 0; }
    // Every event of a kind, in order.
    std::vector<Json> events(std::string_view ev) const;
    std::size_t count(std::string_view ev) const;
    // The first event of a kind (matching `pred` when given), or null.
    const Json* first(std::string_view ev, const std::function<bool(const Json&)>& pred = {}) const;
    const Json* last(std::string_view ev) const;
    // The first event of any kind that matches.
    const Json* find(const std::function<bool(const Json&)>& pred) const;
    // The last "state" record (the end of the run); an empty object when there is none.
    const Json& finalState() const;
    // The trace lines as they were written, for byte comparisons.
    const std::string& rawTrace() const { return out; }
    // The last activation traced for a layout object, or nothing when its layout state held.
    std::optional<bool> lastActive(std::string_view obj) const;
    // The last content traced for a layout text, or nothing when none was.
    std::optional<std::string> lastText(std::string_view obj) const;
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

// A fresh directory removed with the last copy of the handle (for tests that make files).
std::shared_ptr<const std::filesystem::path> makeTempDir();

}  // namespace zv::test
