#include "gameplay/GameState.h"
#include "scenes/boot_scenes.h"
#include "scenes/level1.h"
#include "scenes/scenes.h"

namespace zv {

std::string registerGameScenes() {
    registerBootScenes();
    registerLevel1();
    installGameStateWriter();
    return kBootScene;
}

}  // namespace zv
