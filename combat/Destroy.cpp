/*
 * Schedules its own object's removal from start, with destroyTime as the delay.
 */
#include "combat/Destroy.h"

#include "platform/scene.h"

namespace zv {

void Destroy::start() {
    destroy(object(), destroyTime);
}

}  // namespace zv
