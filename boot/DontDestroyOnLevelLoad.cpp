/*
 * Marks its own object as persistent as soon as it awakes.
 */
#include "boot/DontDestroyOnLevelLoad.h"

#include "platform/scene.h"

namespace zv {

void DontDestroyOnLevelLoad::awake() {
    dontDestroyOnLoad(object());
}

}  // namespace zv
