#include "combat/EneBultMover.h"

#include "platform/scene.h"
#include "platform/time.h"

namespace zv {

void EneBultMover::update() {
    gameObject().translate({0, eneBuletMvngSpeed * Time::deltaTime(), 0});
    gameObject().setEulerAngles({0, 0, -90});
}

}  // namespace zv
