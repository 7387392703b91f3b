#pragma once
// The queries the tests ask of a trace, one JSON object per line, whether it was read back
// from a run of the binary (RunResult) or kept from an engine in this process (PlayWorld
// and the other in-process fixtures), and the time constants they share.

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::engine {
class Engine;
}

namespace zv::test {

using Json = nlohmann::json;

// The runner's default frame rate, and the step of every fixture's virtual clock.
constexpr int kFps = 60;
constexpr double kFrame = 1.0 / kFps;
// The trace writes times with three decimals: times that agree this closely are the same.
constexpr double kTimeSlack = 1e-6;

struct TraceLog {
    std::vector<Json> trace;

    // Keeps every line `engine` traces from now on.
    void listenTo(engine::Engine& engine);

    // Every event of a kind, in order; only those from frame `fromFrame` on when given.
    std::vector<Json> events(std::string_view ev, int fromFrame = 0) const;
    std::size_t count(std::string_view ev) const;
    // The first event of a kind (matching `pred` when given), or null.
    const Json* first(std::string_view ev, const std::function<bool(const Json&)>& pred = {}) const;
    const Json* last(std::string_view ev) const;
    // The first event of any kind that matches.
    const Json* find(const std::function<bool(const Json&)>& pred) const;
    // The last "state" record (the end of a run); an empty object when there is none.
    const Json& finalState() const;
    // The last activation traced for a layout object, or nothing when its layout state held.
    std::optional<bool> lastActive(std::string_view obj) const;
    // The last content traced for a layout text, or nothing when none was.
    std::optional<std::string> lastText(std::string_view obj) const;
};

}  // namespace zv::test
