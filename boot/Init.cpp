/*
 * Runs one routine from awake: it adds the loading screen only if no such object is found, and
 * waits for that load to finish before the logo scene replaces the current one.
 */
#include "boot/Init.h"

#include "boot/LevelInfo.h"
#include "platform/scene.h"
#include "platform/scenes.h"

namespace zv {

void Init::awake() {
    startRoutine(Begin());
}

Routine Init::Begin() {
    if (!findObject(LevelInfo::LoadingScreen)) {
        auto load = SceneManager::loadSceneAsync(LevelInfo::LoadingScreen, LoadMode::Additive);
        while (!load->isDone()) co_await nextFrame();
    }
    SceneManager::loadScene(LevelInfo::Logo, LoadMode::Single);
    co_await nextFrame();
}

}  // namespace zv
