#pragma once
// The persistent store: 32-bit integers by case-sensitive string key.
// Every set is durable when it returns.

#include <cstdint>
#include <string_view>

namespace zv::Store {

std::int32_t getInt(std::string_view key, std::int32_t defaultValue);
void setInt(std::string_view key, std::int32_t value);

// The sets made while a Group lives are saved together when the outermost one ends:
// whatever happens to the game, the disk holds all of them or none.
class Group {
  public:
    Group();
    ~Group();
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;
};

}  // namespace zv::Store
