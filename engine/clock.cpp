// Time as the scripts read it, from the engine's clock.

#include "engine/clock.h"

#include <algorithm>

#include "engine/engine.h"
#include "platform/time.h"

namespace zv {

namespace {
// Looked up on each call, so the readings follow whichever engine is current.
engine::Clock& clock() {
    return engine::Engine::current().clock();
}
}  // namespace

namespace Time {
float deltaTime() {
    return clock().delta();
}
float unscaledDeltaTime() {
    return clock().unscaledDelta();
}
// The clock sums in double; narrowing only the result keeps rounding from building up.
float time() {
    return static_cast<float>(clock().time());
}
float unscaledTime() {
    return static_cast<float>(clock().unscaledTime());
}
float timeScale() {
    return clock().timeScale();
}
// A negative scale becomes 0, so scaled time never runs backwards; delta() changes only at the
// next advance().
void setTimeScale(float scale) {
    clock().setTimeScale(std::max(0.0f, scale));
}
float fixedDeltaTime() {
    return clock().fixedDelta();
}
// Zero or less is ignored: at 0 the clock would find no fixed step due.
void setFixedDeltaTime(float step) {
    if (step > 0) clock().setFixedDelta(step);
}
int frameCount() {
    return clock().frame();
}
}  // namespace Time

}  // namespace zv
