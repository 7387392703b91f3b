// "Level1"'s settings panel: the sound and vibration switches, and the rainbow skin's
// switch with the cover that lies over it while that skin is locked.

#include <tuple>

#include "gameplay/GameplayManager.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/level1.h"
#include "scenes/ui_kit.h"

namespace zv {

using namespace kit;

void buildSettingsPanel(Level1Layout& layout) {
    GameplayManager* gm = layout.gm;
    Obj panel =
        ZV_FIELD(gm, settingMenuParent, element, layout.canvas, kCentre, {0, -50}, {720, 720});
    picture(panel, "ui_panel", kWhite, true);
    layout.settingMenuParent = panel;

    Obj heading = element("settingsTitle", panel, kBottom, {0, 640}, {640, 100});
    words(heading, "SETTINGS", 74, kGold);

    // One switch a row: the ON face passes 0 (a tap switches it off), the OFF face 1.
    struct Switch {
        Obj GameplayManager::*on;
        Obj GameplayManager::*off;
        const char* onName;
        const char* offName;
        void (GameplayManager::*op)(int);
        Vec2 at, size;
        const char* onGlyph;
        const char* offGlyph;
    };
    // The menu places the sound and vibration faces at (∓150, 500) on every opening.
    const Switch switches[] = {
        {&GameplayManager::soundOnBtn,
         &GameplayManager::soundOffBtn,
         "soundOnBtn",
         "soundOffBtn",
         &GameplayManager::SoundOnAndOffBtnFunc,
         {-150, 500},
         {210, 210},
         "ui_sound_on",
         "ui_sound_off"},
        {&GameplayManager::vibrateOnBtn,
         &GameplayManager::vibrateOffBtn,
         "vibrateOnBtn",
         "vibrateOffBtn",
         &GameplayManager::VibrateOnAndOffBtnFunc,
         {150, 500},
         {210, 210},
         "ui_vibrate",
         "ui_vibrate"},
    };
    for (const Switch& s : switches)
        std::tie(gm->*s.on, gm->*s.off) =
            switchFaces(panel, s.onName, s.offName, call(gm, s.op, 0), call(gm, s.op, 1), s.at,
                        s.size, s.onGlyph, s.offGlyph);
    gm->soundOffBtn->setActive(false);
    gm->vibrateOffBtn->setActive(false);
    Obj soundLabel = element("soundLabel", panel, kBottom, {-150, 362}, {280, 60});
    words(soundLabel, "SOUND", 44, kSoft);
    Obj vibrateLabel = element("vibrateLabel", panel, kBottom, {150, 362}, {280, 60});
    words(vibrateLabel, "VIBRATION", 44, kSoft);

    Obj rainbowLabel = element("randomColorSkinLabel", panel, kBottom, {-110, 250}, {400, 70});
    words(rainbowLabel, "RAINBOW SKIN", 44, kSoft);
    const auto rainbow = &GameplayManager::RandomColorSkinBtnFunc;
    std::tie(gm->randomColorSkinOnBtn, gm->randomColorSkinOffBtn) =
        switchFaces(panel, "randomColorSkinOnBtn", "randomColorSkinOffBtn", call(gm, rainbow, 0),
                    call(gm, rainbow, 1), {200, 250}, {220, 100}, nullptr, nullptr);
    // The faces show "off" until the initialising call says otherwise.
    gm->randomColorSkinOnBtn->setActive(false);
    gm->randomColorSkinOffBtn->setActive(true);

    // While the rainbow skin is locked this cover lies over its switch and takes its taps.
    Obj blocker = ZV_FIELD(gm, randomColorSkinWatchAdBlockerImage, element, panel, kBottom,
                           {200, 250}, {240, 116});
    picture(blocker, "ui_block", kWhite, true);
    icon("randomColorSkinLockIcon", blocker, "ui_lock", {-45, 0}, {80, 80});
    icon("randomColorSkinVideoIcon", blocker, "ui_video", {45, 0}, {80, 80});
    blocker->setActive(false);

    panel->setActive(false);
}

}  // namespace zv
