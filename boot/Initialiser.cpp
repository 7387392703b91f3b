/*
 * Takes the game from its boot scene to the first level, with the saved progress in memory by
 * then. start() records the platform facts, which also sets the delayed scene change going as a
 * routine, and then copies the store into StaticChecks, whose static fields outlast the boot
 * scene. update() meanwhile only animates the loading text.
 */
#include "boot/Initialiser.h"

#include "boot/LevelInfo.h"
#include "gameplay/Comfort.h"
#include "platform/device.h"
#include "platform/math.h"
#include "platform/scenes.h"
#include "platform/store.h"
#include "platform/text.h"
#include "platform/time.h"
#include "state/SavedKeys.h"
#include "state/StaticChecks.h"

namespace zv {

void Initialiser::start() {
    platformDetectorFunc();
    InisialisationFunc();
}

void Initialiser::update() {
    loadingText->setText(tr("Loading..."));
    Color c = loadingText->color;
    c.a = pingPong(Time::time(), 1);
    loadingText->color = c;
}

void Initialiser::platformDetectorFunc() {
    StaticChecks::platformEditor = false;
    StaticChecks::platformIOS = false;
    StaticChecks::platformAndroid = true;
    StaticChecks::deviceGraphicApi = Device::graphicsVersion();
    // Old phones with OpenGL ES 2.0 only cannot keep up with 50 physics steps a second.
    if (StaticChecks::deviceGraphicApi.find("OpenGL ES 2.0") != std::string::npos)
        Time::setFixedDeltaTime(Time::timeScale() * 0.04f);
    // Started before the saved values are read, which works because the routine waits a second
    // before it loads anything, while start() finishes reading at once.
    startRoutine(LoadSceneCustom());
}

void Initialiser::InisialisationFunc() {
    StaticChecks::musicOnOrOff = Store::getInt(SavedKeys::musicOnOrOff, StaticChecks::musicOnOrOff);
    // The last run ended while a rewarded video had the sound off: the player had it on.
    if (Store::getInt(SavedKeys::soundOffForVideo, 0) == 1) {
        StaticChecks::musicOnOrOff = 1;
        // Saved before the marker is cleared: a run that stops between the two writes repeats the
        // repair next time instead of leaving the sound off.
        Store::setInt(SavedKeys::musicOnOrOff, 1);
        Store::setInt(SavedKeys::soundOffForVideo, 0);
    }
    StaticChecks::vibrateOnOrOff =
        Store::getInt(SavedKeys::vibrateOnOrOff, StaticChecks::vibrateOnOrOff);
    StaticChecks::HighestUnlockedLevel =
        Store::getInt(SavedKeys::HighestUnlockedLevel, StaticChecks::HighestUnlockedLevel);
    StaticChecks::currentLevel = StaticChecks::HighestUnlockedLevel;
    StaticChecks::totalCoins = Store::getInt(SavedKeys::totalCoins, StaticChecks::totalCoins);
    StaticChecks::canShowLevelSkipPopup = false;
    Comfort::load();
    // Without permission to collect data the object is left as the scene set it; with it, a
    // testing run switches it off.
    if (StaticChecks::canCollectAnalyticsData)
        analyticsObj->setActive(!StaticChecks::isTestingWithKorvane);
}

Routine Initialiser::LoadSceneCustom() {
    co_await wait(1.0f);
    auto load = SceneManager::loadSceneAsync(LevelInfo::Level1, LoadMode::Single);
    while (!load->isDone()) co_await nextFrame();
}

}  // namespace zv
