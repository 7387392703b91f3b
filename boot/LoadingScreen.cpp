#include "boot/LoadingScreen.h"

#include "platform/log.h"

namespace zv {

void LoadingScreen::awake() {
    inst = this;
    Hide();
    SceneManager::onSceneLoaded(object(), [](const std::string&) { Hide(); });
}

void LoadingScreen::update() {
    if (asyncOp) inst->loadingBar->size = asyncOp->progress();
}

void LoadingScreen::Show() {
    inst->rootObject->setActive(true);
}

void LoadingScreen::Hide() {
    inst->rootObject->setActive(false);
}

void LoadingScreen::LoadScene(std::string lvlName) {
    // The splash road registers the loading screen first; a menu reached any other way
    // still gets its scene, only without the loading screen.
    if (!inst) {
        Debug::log("no loading screen is registered; loading " + lvlName + " directly");
        SceneManager::loadSceneAsync(lvlName, LoadMode::Single);
        return;
    }
    inst->startRoutine(inst->_LoadScene(std::move(lvlName)));
}

Routine LoadingScreen::_LoadScene(std::string lvlName) {
    Show();
    co_await nextFrame();
    asyncOp = SceneManager::loadSceneAsync(lvlName, LoadMode::Single);
    while (!asyncOp->isDone()) co_await nextFrame();
    asyncOp.reset();
}

}  // namespace zv
