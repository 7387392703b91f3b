#pragma once
// Environment variables set for one scope, for tests of what the game reads from them.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zv::test {

// Sets environment variables for one scope and puts the old values back.
class ScopedEnv {
  public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv();
    void set(const char* name, const char* value);

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace zv::test
