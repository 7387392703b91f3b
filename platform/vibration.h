#pragma once
// Vibration.

#include <cstdint>

namespace zv::Vibration {

void vibrate(std::int64_t milliseconds);
// The device's own standard vibration.
void standard();

}  // namespace zv::Vibration
