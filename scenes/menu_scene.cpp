// "MainMenu", where the pause menu's MENU leads: the gameplay scene's night sky and hills,
// its title and round play button, so that it reads as the game's own menu, with a clear
// way back to play, and the help panel.

#include "audio/ButtonControler.h"
#include "audio/MainMenuMusic.h"
#include "boot/MainMenuButtonController.h"
#include "platform/audio.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "scenes/boot_scenes.h"
#include "scenes/ui_kit.h"

namespace zv {

using namespace kit;

namespace {

// Sizes are used as given, in plain world units, whereas the play field's own sprite helper
// multiplies them by kFieldUnit.
void backdropSprite(Obj o, const char* texture, Vec2 size, int order) {
    SpriteRenderer& s = o->addSprite();
    s.texture = textureNamed(texture);
    s.size = size;
    s.sortingOrder = order;
    s.scenery = true;
}

}  // namespace

void buildMenuScene() {
    // The camera keeps its default view here; Level1 sets its halfHeight in field units, so
    // numbers copied from there need rescaling.
    createObject("mainCamera")->addCamera();
    backdropSprite(createObject("menuBackdrop"), "backdrop_0", {18.6f, 10.6f}, -100);
    // Centres at x -8, 0 and 8 with panels 8 wide join edge to edge from -12 to 12, past the
    // backdrop's ends at ±9.3.
    for (int i = 0; i < 3; ++i) {
        Obj hills = createObject(indexed("menuHills", i));
        hills->setPosition({-8.0f + 8.0f * float(i), -4, 0});
        backdropSprite(hills, "bg_panel_0", {8, 2}, -50);
    }

    Obj canvas = cover("Canvas", {});
    // Both controllers are made before the interface, because the buttons below bind their
    // callbacks to these very objects.
    MainMenuButtonController& menu =
        createObject("MainMenuButtonController")->addScript<MainMenuButtonController>();

    Obj music = createObject("MainMenuMusic");
    music->addAudioSource().volume = 0.5f;
    music->addScript<MainMenuMusic>().menuSound = clipNamed("music_menu");
    ButtonControler& buttons = createObject("ButtonControler")->addScript<ButtonControler>();

    // ZV_FIELD stores the new object in the controller's field and also returns it, here to serve
    // as the parent of the title and buttons.
    Obj main = ZV_FIELD(&menu, Mainmenu, cover, canvas);
    gameName("mainMenuTitle", main, kTop, {0, -165}, {1500, 230}, 190);
    Obj play = roundButton("onGameStart", main, kCentre, {0, -20}, 320, "ui_play",
                           call(&buttons, &ButtonControler::onGameStart));
    // The button reaches 160 below its centre and the label's top is at -212 + 45 = -167, so the
    // word clears the rim by 7.
    caption("onGameStartLabel", play, tr("PLAY"), 60, {0, -212}, {360, 90}, kGold);
    Obj helpBtn = roundButton("OnHelpMenu", main, kTopLeft, {115, -105}, 150, "ui_star",
                              call(&menu, &MainMenuButtonController::OnHelpMenu));
    caption("OnHelpMenuLabel", helpBtn, tr("HELP"), 40, {0, -110}, {200, 60}, kSoft);

    Obj helpScreen = ZV_FIELD(&menu, help, modal, canvas);
    Obj panel = centredPanel("helpPanel", helpScreen, {1500, 760});
    // Title, text and button stack without overlap in the 760 high panel: 325 to 215, 190 to -110,
    // then -165 to -335.
    caption("helpTitle", panel, tr("HOW TO PLAY"), 84, {0, 270}, {900, 110}, kGold);
    caption("helpText", panel,
            tr("Hold the screen to fly up, let go to sink.\n"
               "Your dragon fires by itself: shoot the aliens,\n"
               "dodge their bullets and pick up coins and hearts."),
            56, {0, 40}, {1340, 300}, kSoft);
    textButton("OnBackMenu", panel, {0, -250}, {560, 170}, "ui_button_green", tr("BACK"),
               call(&menu, &MainMenuButtonController::OnBackMenu))
        ->button()
        ->backButton = true;
    // Comes last, when the whole tree hangs under the canvas; build new elements above this call.
    growInterface(canvas, interfaceZoom());
}

}  // namespace zv
