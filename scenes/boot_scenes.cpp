// The boot scene and the splash road: "LoadingScreen", "LogoScene", "MainMenu", and the
// scene whose Init starts that road.

#include "scenes/boot_scenes.h"

#include <functional>
#include <string>
#include <utility>

#include "ads/AdManager.h"
#include "audio/ButtonControler.h"
#include "audio/MainMenuMusic.h"
#include "boot/AnalyticsStartup.h"
#include "boot/DontDestroyOnLevelLoad.h"
#include "boot/Init.h"
#include "boot/Initialiser.h"
#include "boot/LevelInfo.h"
#include "boot/LoadingScreen.h"
#include "boot/MainMenuButtonController.h"
#include "boot/logotomainu.h"
#include "platform/audio.h"
#include "platform/scenes.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "scenes/ui_kit.h"

namespace zv {

namespace {

const Color kNight = Color::rgb(12, 14, 40);
// Boot-scene elements stand at the centre of their parent.
Obj element(std::string name, Obj parent, Vec2 at, Vec2 size) {
    return kit::element(std::move(name), parent, kit::kCentre, at, size);
}

// A full-parent backing of one colour that lets presses through.
Obj cover(std::string name, Obj parent, Color colour) {
    Obj o = kit::cover(std::move(name), parent);
    kit::picture(o, "", colour);
    return o;
}

using kit::kGold;
using kit::kSoft;
using kit::words;

Obj title(Obj parent, std::string name, Vec2 at) {
    Obj o = element(std::move(name), parent, at, {1500, 240});
    UIText& t = words(o, "ZARVELLA", 200, kGold);
    t.gradient = {true, Color::rgb(255, 246, 170), Color::rgb(255, 246, 170),
                  Color::rgb(255, 140, 40), Color::rgb(255, 140, 40)};
    return o;
}

Obj textButton(std::string name, Obj parent, Vec2 at, const std::string& label,
               std::function<void()> onClick) {
    Obj o = element(name, parent, at, {560, 170});
    UIImage& img = o->addImage();
    img.texture = textureNamed("ui_button_green");
    o->addButton().onClick = std::move(onClick);
    Obj text = element(name + "Label", o, {0, 6}, {500, 110});
    words(text, label, 64, Color{});
    return o;
}

void buildBoot() {
    // The ad wrapper lives here so that it exists before "Level1" first initialises;
    // it keeps itself alive across scene loads.
    createObject("AdManager")->addScript<AdManager>();

    Obj analytics = createObject("analyticsObj");
    analytics->addScript<DontDestroyOnLevelLoad>();
    analytics->addScript<AnalyticsStartup>();
    analytics->setActive(false);

    Obj canvas = cover("Canvas", {}, kNight);
    title(canvas, "bootTitle", {0, 120});
    Obj loading = element("loadingText", canvas, {0, -260}, {900, 120});
    words(loading, "Loading...", 80, kSoft);

    Initialiser& boot = createObject("Initialiser")->addScript<Initialiser>();
    boot.analyticsObj = analytics;
    boot.loadingText = loading;
}

void buildLoadingScreen() {
    Obj holder = createObject(LevelInfo::LoadingScreen);
    Obj root = cover("rootObject", holder, kNight);
    Obj text = element("loadingScreenText", root, {0, 80}, {900, 120});
    words(text, "Loading...", 80, kSoft);
    Obj track = element("loadingBarTrack", root, {0, -80}, {1000, 60});
    track->addImage().texture = textureNamed("ui_bar");
    Obj bar = element("loadingBar", root, {0, -80}, {1000, 60});
    bar->addImage().texture = textureNamed("ui_bar_fill");
    bar->addScrollBar();

    holder->addScript<DontDestroyOnLevelLoad>();
    LoadingScreen& screen = holder->addScript<LoadingScreen>();
    screen.rootObject = root;
    screen.loadingBar = bar;
}

void buildLogo() {
    Obj canvas = cover("Canvas", {}, kNight);
    Obj picture = element("gameImage", canvas, {0, 120}, {420, 420});
    picture->addImage().texture = textureNamed("dragon_0_0");
    Obj name = title(canvas, "brimlowe", {0, -230});

    logotomainu& logo = createObject("logotomainu")->addScript<logotomainu>();
    logo.brimlowe = name;
    logo.gameImage = picture;
}

void buildMainMenu() {
    Obj canvas = cover("Canvas", {}, kNight);
    MainMenuButtonController& menu =
        createObject("MainMenuButtonController")->addScript<MainMenuButtonController>();
    Ref<MainMenuButtonController> controller(&menu);

    Obj music = createObject("MainMenuMusic");
    music->addAudioSource().volume = 0.5f;
    music->addScript<MainMenuMusic>().menuSound = clipNamed("music_menu");
    ButtonControler& buttons = createObject("ButtonControler")->addScript<ButtonControler>();
    Ref<ButtonControler> sceneButtons(&buttons);

    Obj main = cover("Mainmenu", canvas, Color{0, 0, 0, 0});
    title(main, "mainMenuTitle", {0, 250});
    textButton("onGameStart", main, {0, -40}, "START", [sceneButtons] {
        if (sceneButtons) sceneButtons->onGameStart();
    });
    textButton("OnHelpMenu", main, {0, -250}, "HELP", [controller] {
        if (controller) controller->OnHelpMenu();
    });

    Obj help = cover("help", canvas, Color{0, 0, 0, 0});
    Obj how = element("helpText", help, {0, 180}, {1500, 420});
    words(how,
          "Hold the screen to fly up, let go to sink.\n"
          "Your dragon fires by itself: shoot the aliens,\n"
          "dodge their bullets and pick up coins and hearts.",
          56, kSoft);
    Obj back = textButton("OnBackMenu", help, {0, -250}, "BACK", [controller] {
        if (controller) controller->OnBackMenu();
    });
    back->button()->backButton = true;

    menu.Mainmenu = main;
    menu.help = help;
}

void buildSplash() {
    createObject("Init")->addScript<Init>();
}

}  // namespace

void registerBootScenes() {
    registerScene(kBootScene, 0, buildBoot);
    registerScene(LevelInfo::LoadingScreen, 2, buildLoadingScreen);
    registerScene(LevelInfo::Logo, 3, buildLogo);
    registerScene(LevelInfo::MainMenu, 4, buildMainMenu);
    registerScene(kSplashScene, 5, buildSplash);
}

}  // namespace zv
