#pragma once
// The persistent store: 32-bit integers by case-sensitive string key.
// Every set is durable when it returns.

#include <cstdint>
#include <string_view>

namespace zv::Store {

std::int32_t getInt(std::string_view key, std::int32_t defaultValue);
void setInt(std::string_view key, std::int32_t value);

}  // namespace zv::Store
