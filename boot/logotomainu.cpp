/*
 * Hides title and picture in start, then one routine reveals both and changes scene. The title is
 * hidden through its component, the picture through its whole object.
 */
#include "boot/logotomainu.h"

#include "boot/LevelInfo.h"
#include "platform/scenes.h"

namespace zv {

void logotomainu::start() {
    brimlowe->enabled = false;
    gameImage->setActive(false);
    startRoutine(Reveal());
}

Routine logotomainu::Reveal() {
    co_await wait(2.0f);
    gameImage->setActive(true);
    brimlowe->enabled = true;
    co_await wait(2.0f);
    SceneManager::loadScene(LevelInfo::MainMenu, LoadMode::Single);
}

}  // namespace zv
