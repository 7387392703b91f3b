// Time as the scripts read it, from the engine's clock.

#include "engine/clock.h"

#include <algorithm>

#include "engine/internal.h"
#include "platform/time.h"

namespace zv {

using engine::impl;

namespace Time {
float deltaTime() {
    return impl().clock.delta();
}
float unscaledDeltaTime() {
    return impl().clock.unscaledDelta();
}
// The clock sums in double and narrows only here, so rounding doesn't build up over a long run.
float time() {
    return static_cast<float>(impl().clock.time());
}
float unscaledTime() {
    return static_cast<float>(impl().clock.unscaledTime());
}
float timeScale() {
    return impl().clock.timeScale();
}
// A negative or NaN scale becomes 0, which halts scaled time and fixed steps; deltaTime() changes
// only at the next advance().
void setTimeScale(float scale) {
    impl().clock.setTimeScale(std::max(0.0f, scale));
}
float fixedDeltaTime() {
    return impl().clock.fixedDelta();
}
// Zero, negative or NaN is ignored and the previous step stays.
void setFixedDeltaTime(float step) {
    if (step > 0) impl().clock.setFixedDelta(step);
}
int frameCount() {
    return impl().clock.frame();
}
}  // namespace Time

}  // namespace zv
