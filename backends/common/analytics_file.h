#pragma once
// Analytics delivery on the desktop and in headless runs: progression events appended
// to analytics.jsonl, one JSON object per line, with the wall-clock time. The file never
// grows past a limit: once it holds that much it becomes analytics.jsonl.1 (replacing the
// older one) and a new file begins, so both together stay under twice the limit.

#include <cstdint>
#include <filesystem>

#include "engine/backend.h"

namespace zv {

class AnalyticsFile final : public engine::AnalyticsSink {
  public:
    // About 40 hours of play a file.
    static constexpr std::uintmax_t kRotateAt = 1 << 20;

    // Appends to `file` (its directory is made when needed), moving it aside at `rotateAt`
    // bytes.
    explicit AnalyticsFile(std::filesystem::path file, std::uintmax_t rotateAt = kRotateAt);

    void initialise() override;
    void progression(std::string_view status, std::string_view p1, std::string_view p2) override;

    const std::filesystem::path& path() const { return path_; }

  private:
    void failed(const std::string& why);

    std::filesystem::path path_;
    std::uintmax_t rotateAt_;
    bool failureReported_ = false;
};

}  // namespace zv
