#pragma once
// Analytics delivery on the desktop and in headless runs: progression events appended
// to analytics.jsonl, one JSON object per line, with the wall-clock time.

#include <filesystem>

#include "engine/backend.h"

namespace zv {

class AnalyticsFile final : public engine::AnalyticsSink {
  public:
    // Appends to `file` (its directory is made when needed).
    explicit AnalyticsFile(std::filesystem::path file);

    void initialise() override;
    void progression(std::string_view status, std::string_view p1, std::string_view p2) override;

    const std::filesystem::path& path() const { return path_; }

  private:
    void failed(const std::string& why);

    std::filesystem::path path_;
    bool failureReported_ = false;
};

}  // namespace zv
