// The boot scene: the ad wrapper, the analytics' holder and the loading words while the
// initialiser gets the game ready; and the scene whose Init starts the splash road.

#include "ads/AdManager.h"
#include "boot/AnalyticsStartup.h"
#include "boot/DontDestroyOnLevelLoad.h"
#include "boot/Init.h"
#include "boot/Initialiser.h"
#include "boot/LevelInfo.h"
#include "platform/scene.h"
#include "platform/scenes.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "scenes/boot_scenes.h"
#include "scenes/ui_kit.h"
#include "state/Languages.h"

namespace zv {

using namespace kit;

namespace {

void buildBoot() {
    // Every text of the game is written in the player's language from the first one on.
    Languages::speakChosen();
    // The ad wrapper lives here so that it exists before "Level1" first initialises;
    // it keeps itself alive across scene loads.
    createObject("AdManager")->addScript<AdManager>();

    Initialiser& boot = createObject("Initialiser")->addScript<Initialiser>();
    Obj analytics = ZV_FIELD(&boot, analyticsObj, createObject);
    analytics->addScript<DontDestroyOnLevelLoad>();
    analytics->addScript<AnalyticsStartup>();
    analytics->setActive(false);

    Obj canvas = backing("Canvas", {}, kNight);
    gameName("bootTitle", canvas, kCentre, {0, 120}, {1500, 240}, 200, kGold);
    ZV_FIELD(&boot, loadingText, label, canvas, kCentre, {0, -260}, {900, 120}, tr("Loading..."),
             80, kSoft);
}

void buildSplash() {
    createObject("Init")->addScript<Init>();
}

}  // namespace

void registerBootScenes() {
    registerScene(kBootScene, 0, buildBoot);
    registerScene(LevelInfo::LoadingScreen, 2, buildLoadingScreen);
    registerScene(LevelInfo::Logo, 3, buildLogo);
    registerScene(LevelInfo::MainMenu, 4, buildMenuScene);
    registerScene(kSplashScene, 5, buildSplash);
}

}  // namespace zv
