#pragma once
// Coin and level arithmetic stays within the 32-bit integers the store keeps: a total
// that would pass the largest (or smallest) one stops there instead of wrapping, so a
// wrapped balance is never shown or saved.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zv {

constexpr std::int32_t saturated(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// a + b, held at the ends of the 32-bit range.
constexpr std::int32_t saturatingAdd(std::int32_t a, std::int64_t b) {
    return saturated(std::int64_t{a} + b);
}

}  // namespace zv
