/*
 * Registers both scene groups and returns the starting scene's name.
 */
#include "scenes/boot_scenes.h"
#include "scenes/level1.h"
#include "scenes/scenes.h"

namespace zv {

std::string registerGameScenes() {
    registerBootScenes();
    registerLevel1();
    return kBootScene;
}

}  // namespace zv
