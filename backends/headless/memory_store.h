#pragma once
// The store of a headless run without --store: the values live for the run only, so that
// a test or a bot never touches the player's saved progress.

#include <map>
#include <string>

#include "engine/backend.h"

namespace zv::headless {

class MemoryStore final : public engine::StoreBackend {
  public:
    std::optional<std::int32_t> get(std::string_view key) override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    void set(std::string_view key, std::int32_t value) override {
        values_.insert_or_assign(std::string(key), value);
    }

  private:
    std::map<std::string, std::int32_t, std::less<>> values_;
};

}  // namespace zv::headless
