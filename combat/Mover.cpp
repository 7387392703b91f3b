/*
 * Only x is scaled by frame time: -3 over 0.02 s moves -0.06.
 */
#include "combat/Mover.h"

#include "platform/scene.h"
#include "platform/time.h"

namespace zv {

void Mover::update() {
    gameObject().translate({moveSpeed * Time::deltaTime(), moveYSpeed, 0});
}

}  // namespace zv
