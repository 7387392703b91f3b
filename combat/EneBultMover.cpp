#include "combat/EneBultMover.h"

#include "platform/scene.h"
#include "platform/time.h"

namespace zv {

void EneBultMover::update() {
    gameObject().translate({0, eneBuletMvngSpeed * Time::deltaTime(), 0});
    // Pointing down, whatever turned it; the turn is worked out once.
    static const Quat facing = Quat::euler({0, 0, -90});
    gameObject().setRotation(facing);
}

}  // namespace zv
