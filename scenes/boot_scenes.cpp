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

// Lays out five scenes in code: each build function creates its objects, attaches scripts and
// hands those scripts the objects they work on. registerBootScenes passes the builders to the
// scene registry by name and index rather than calling them. The small helpers at the top wrap the
// shared kit for centre-anchored elements, backings, titles and text buttons. Within one canvas
// layer, creation order decides what is drawn and pressed on top, so the order of calls in a
// builder is part of its layout.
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
    t.gradient = kit::gameNameGradient();
    return o;
}

// Builds the button from two elements: the pressable face, and a label that is its child and so
// moves with it. The label sits 6 units above the middle of the face.
Obj textButton(std::string name, Obj parent, Vec2 at, const std::string& label,
               std::function<void()> onClick) {
    // The name is copied here, not moved, because the label's own name is built from it further
    // down.
    Obj o = element(name, parent, at, {560, 170});
    // This image also makes the face pressable, since raycastTarget is on by default.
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
    // The object is handed over inactive; the Initialiser receives it below as analyticsObj.
    analytics->setActive(false);

    // An empty parent makes this a top-level element, placed against the 1920 by 1080 canvas.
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
    // The visible part is a child of the holder, so rootObject can be switched off without
    // deactivating the object that carries the script.
    Obj root = cover("rootObject", holder, kNight);
    Obj text = element("loadingScreenText", root, {0, 80}, {900, 120});
    words(text, "Loading...", 80, kSoft);
    Obj track = element("loadingBarTrack", root, {0, -80}, {1000, 60});
    track->addImage().texture = textureNamed("ui_bar");
    // Same place and size as the track, and created after it so that the fill is drawn over it.
    Obj bar = element("loadingBar", root, {0, -80}, {1000, 60});
    bar->addImage().texture = textureNamed("ui_bar_fill");
    // The size starts at 0, so the bar begins empty; at 0.5 the fill would cover 500 of its 1000
    // units.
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

// The pause menu's MENU leads here: the gameplay scene's night sky and hills, its title and
// round play button, so that it reads as the game's own menu, with a clear way back to play.
void buildMainMenu() {
    Obj camera = createObject("mainCamera");
    camera->addCamera();
    Obj sky = createObject("menuBackdrop");
    SpriteRenderer& backdrop = sky->addSprite();
    backdrop.texture = textureNamed("backdrop_0");
    backdrop.size = {18.6f, 10.6f};
    // Lower than the hills' -50, which keeps the sky behind them.
    backdrop.sortingOrder = -100;
    for (int i = 0; i < 3; ++i) {
        Obj hills = createObject("menuHills[" + std::to_string(i) + "]");
        // The centres fall at x = -8, 0 and 8; the step equals the 8-unit width set below, so the
        // strips meet without gap or overlap. Change both together.
        hills->setPosition({-8.0f + 8.0f * float(i), -4, 0});
        SpriteRenderer& s = hills->addSprite();
        s.texture = textureNamed("bg_panel_0");
        s.size = {8, 2};
        s.sortingOrder = -50;
    }

    Obj canvas = kit::cover("Canvas", {});
    MainMenuButtonController& menu =
        createObject("MainMenuButtonController")->addScript<MainMenuButtonController>();
    // The button handlers capture this Ref by value and test it before calling, so a press does
    // nothing once it is empty. The plain reference above serves only while the scene is being
    // built.
    Ref<MainMenuButtonController> controller(&menu);

    Obj music = createObject("MainMenuMusic");
    music->addAudioSource().volume = 0.5f;
    music->addScript<MainMenuMusic>().menuSound = clipNamed("music_menu");
    ButtonControler& buttons = createObject("ButtonControler")->addScript<ButtonControler>();
    Ref<ButtonControler> sceneButtons(&buttons);

    Obj main = kit::cover("Mainmenu", canvas);
    // Goes through the kit directly because title() can only anchor to the centre, while this one
    // keeps its distance from the top edge.
    Obj name = kit::element("mainMenuTitle", main, kit::kTop, {0, -165}, {1500, 230});
    UIText& t = words(name, "ZARVELLA", 190, kit::kWhite);
    t.gradient = kit::gameNameGradient();
    Obj play = kit::roundButton("onGameStart", main, kit::kCentre, {0, -20}, 320, "ui_play",
                                [sceneButtons] {
                                    if (sceneButtons) sceneButtons->onGameStart();
                                });
    // A child of the button, so it follows it. The button reaches 160 units below its centre and
    // the caption's top edge is at -167, which leaves a gap of 7.
    kit::caption("onGameStartLabel", play, "PLAY", 60, {0, -212}, {360, 90}, kGold);
    Obj help = kit::roundButton("OnHelpMenu", main, kit::kTopLeft, {115, -105}, 150, "ui_star",
                                [controller] {
                                    if (controller) controller->OnHelpMenu();
                                });
    kit::caption("OnHelpMenuLabel", help, "HELP", 40, {0, -110}, {200, 60}, kSoft);

    // Created after the main menu in the same layer, so it lies above the menu's buttons.
    Obj helpScreen = kit::cover("help", canvas);
    kit::picture(helpScreen, "", kit::kCover, true);
    Obj panel = kit::element("helpPanel", helpScreen, kit::kCentre, {0, 0}, {1500, 760});
    kit::picture(panel, "ui_panel", kit::kWhite, true);
    kit::caption("helpTitle", panel, "HOW TO PLAY", 84, {0, 270}, {900, 110}, kGold);
    // Spans y from -110 to 190 in the panel, between the title above and the BACK button, whose
    // top edge is at -165. A longer text or larger font has to fit that space.
    Obj how = element("helpText", panel, {0, 40}, {1340, 300});
    words(how,
          "Hold the screen to fly up, let go to sink.\n"
          "Your dragon fires by itself: shoot the aliens,\n"
          "dodge their bullets and pick up coins and hearts.",
          56, kSoft);
    Obj back = textButton("OnBackMenu", panel, {0, -250}, "BACK", [controller] {
        if (controller) controller->OnBackMenu();
    });
    // Lets Escape or the phone's back button leave the help as BACK does. The pointer is used
    // unchecked, relying on textButton having added the button.
    back->button()->backButton = true;

    // The controller gets both panels here, once they exist, so that its handlers can reach them.
    menu.Mainmenu = main;
    menu.help = helpScreen;
}

void buildSplash() {
    createObject("Init")->addScript<Init>();
}

}  // namespace

// Index 1 is not taken here, as these scenes are arranged around "Level1". The names come from
// shared constants, so code that loads a scene by name should use the same ones.
void registerBootScenes() {
    registerScene(kBootScene, 0, buildBoot);
    registerScene(LevelInfo::LoadingScreen, 2, buildLoadingScreen);
    registerScene(LevelInfo::Logo, 3, buildLogo);
    registerScene(LevelInfo::MainMenu, 4, buildMainMenu);
    registerScene(kSplashScene, 5, buildSplash);
}

}  // namespace zv
