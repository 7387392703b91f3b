#include "scenes/level1.h"

#include "audio/Music.h"
#include "gameplay/GameplayManager.h"
#include "outreach/Android_IOS_Local_Push_Notification.h"
#include "outreach/Share.h"
#include "platform/audio.h"
#include "platform/scenes.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "scenes/ui_kit.h"

namespace zv {

namespace {

void buildLevel1() {
    Level1Layout layout;
    Obj controller = createObject("GameplayManager");
    layout.gm = &controller->addScript<GameplayManager>();

    layout.cameraRig = ZV_FIELD(layout.gm, mainCameraRef, createObject);
    layout.cameraRig->addCamera();

    // One source for the play's music and its gameplay one-shots.
    Obj music = createObject("Music");
    music->addAudioSource().volume = 0.4f;
    Music& m = music->addScript<Music>();
    m.plrPwrUpSound = clipNamed("sfx_power_up");
    m.afterGameOverSound = clipNamed("music_after_game_over");
    m.coinSound = clipNamed("sfx_coin");
    m.gameOverSound = clipNamed("sfx_game_over");
    m.backGroundSound = clipNamed("music_background");
    m.damageSound = clipNamed("sfx_damage");
    m.lifeSound = clipNamed("sfx_life");

    layout.canvas = kit::cover("Canvas", {});

    // Back to front: the order in which the screens are drawn and their scripts start.
    buildBackdrops(layout);
    buildCelebration(layout);
    buildMainMenu(layout);
    buildSettingsPanel(layout);
    buildLanguagePanel(layout);
    buildInPlayGroups(layout);
    buildEndOfPlay(layout);
    buildLevelMapFrame(layout);
    buildSkinsFrame(layout);
    buildPlayField(layout);
    buildHud(layout);
    buildProgressBar(layout);
    buildSkinsScreen(layout);
    buildLevelMapGrid(layout);
    buildTransferScreenForOfferedCode(layout);

    Share& share = createObject("Share")->addScript<Share>();
    buildMainMenuShareColumn(layout, share);
    buildSettingsLinks(layout, share);
    // Here, every load of the gameplay scene moves the reminder a day on from the latest
    // play: a player who keeps playing is never nagged, one who stops is called back.
    createObject("Android_IOS_Local_Push_Notification")
        ->addScript<Android_IOS_Local_Push_Notification>();
    buildMainMenuDecorations(layout);
    buildFloatingTexts(layout);
    buildPauseMenu(layout);
    buildFrameRateReadout();
    // On top of all.
    buildPopUp(layout);
    createObject("InputHints")->addScript<InputHints>().hints = layout.hints;
    // Last, once every neighbour stands where the layout puts it.
    kit::growInterface(layout.canvas, kit::interfaceZoom());
}

}  // namespace

void registerLevel1() {
    registerScene("Level1", 1, buildLevel1);
}

}  // namespace zv
