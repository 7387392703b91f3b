#include "scenes/level1.h"

#include "audio/Music.h"
#include "gameplay/GameplayManager.h"
#include "platform/audio.h"
#include "platform/scenes.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace zv {

namespace {

void buildLevel1() {
    Level1Layout layout;
    Obj controller = createObject("GameplayManager");
    layout.gm = &controller->addScript<GameplayManager>();

    layout.cameraRig = createObject("mainCameraRef");
    layout.cameraRig->addCamera();
    layout.gm->mainCameraRef = layout.cameraRig;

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

    layout.canvas = createObject("Canvas");
    RectTransform& r = layout.canvas->addRect();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};

    buildLevel1Menus(layout);
    buildLevel1Play(layout);
    buildLevel1Extras(layout);
    buildLevel1Overlays(layout);
    createObject("InputHints")->addScript<InputHints>().hints = layout.hints;
}

}  // namespace

void registerLevel1() {
    registerScene("Level1", 1, buildLevel1);
}

}  // namespace zv
