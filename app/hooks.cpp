/*
 * Holds the one GameHooks object that installGameHooks fills.
 */
#include "app/hooks.h"

namespace zv::app {

// Built empty on the first call, then shared by reference.
GameHooks& gameHooks() {
    static GameHooks hooks;
    return hooks;
}

}  // namespace zv::app
