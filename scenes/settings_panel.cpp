// "Level1"'s settings panel: the sound and vibration switches, the rainbow skin's switch
// with the cover that lies over it while that skin is locked, the reminders switch, and the
// row of links.

#include <functional>
#include <string>
#include <tuple>

#include "gameplay/GameplayManager.h"
#include "outreach/ReminderSwitch.h"
#include "outreach/Share.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/level1.h"
#include "scenes/ui_kit.h"

namespace zv {

using namespace kit;

void buildSettingsPanel(Level1Layout& layout) {
    GameplayManager* gm = layout.gm;
    Obj panel = ZV_FIELD(gm, settingMenuParent, centredPanel, layout.canvas, {720, 720}, {0, -50});
    layout.settingMenuParent = panel;

    label("settingsTitle", panel, kBottom, {0, 640}, {640, 100}, "SETTINGS", 74, kGold);

    // One switch a row: the ON face passes 0 (a tap switches it off), the OFF face 1. The
    // menu places the sound and vibration faces at (∓150, 500) on every opening; their
    // labels stand beneath them.
    struct Switch {
        Field<GameplayManager> on, off;
        void (GameplayManager::*op)(int);
        Vec2 at, size;
        const char* onGlyph;
        const char* offGlyph;
        const char* labelName;
        const char* label;
    };
    const Switch switches[] = {
        {ZV_MEMBER(GameplayManager, soundOnBtn),
         ZV_MEMBER(GameplayManager, soundOffBtn),
         &GameplayManager::SoundOnAndOffBtnFunc,
         {-150, 500},
         {210, 210},
         "ui_sound_on",
         "ui_sound_off",
         "soundLabel",
         "SOUND"},
        {ZV_MEMBER(GameplayManager, vibrateOnBtn),
         ZV_MEMBER(GameplayManager, vibrateOffBtn),
         &GameplayManager::VibrateOnAndOffBtnFunc,
         {150, 500},
         {210, 210},
         "ui_vibrate",
         "ui_vibrate",
         "vibrateLabel",
         "VIBRATION"},
    };
    auto faces = [&](const Switch& s) {
        std::tie(s.on.of(*gm), s.off.of(*gm)) =
            switchFaces(panel, s.on.name, s.off.name, call(gm, s.op, 0), call(gm, s.op, 1), s.at,
                        s.size, s.onGlyph, s.offGlyph);
    };
    for (const Switch& s : switches) faces(s);
    for (const Switch& s : switches)
        label(s.labelName, panel, kBottom, s.at - Vec2{0, 138}, {280, 60}, s.label, 44, kSoft);

    // The rainbow skin's switch, its label at its left; its faces say ON and OFF, and show
    // "off" until the initialising call says otherwise.
    const Switch rainbow{ZV_MEMBER(GameplayManager, randomColorSkinOnBtn),
                         ZV_MEMBER(GameplayManager, randomColorSkinOffBtn),
                         &GameplayManager::RandomColorSkinBtnFunc,
                         {200, 282},
                         {220, 76},
                         nullptr,
                         nullptr,
                         "randomColorSkinLabel",
                         "RAINBOW SKIN"};
    label(rainbow.labelName, panel, kBottom, {-110, 282}, {400, 70}, rainbow.label, 44, kSoft);
    faces(rainbow);
    gm->randomColorSkinOnBtn->setActive(false);
    gm->randomColorSkinOffBtn->setActive(true);

    // While the rainbow skin is locked this cover lies over its switch and takes its taps.
    Obj blocker = ZV_FIELD(gm, randomColorSkinWatchAdBlockerImage, element, panel, kBottom,
                           {200, 282}, {240, 92});
    picture(blocker, "ui_block", kWhite, true);
    icon("randomColorSkinLockIcon", blocker, "ui_lock", {-45, 0}, {70, 70});
    icon("randomColorSkinVideoIcon", blocker, "ui_video", {45, 0}, {70, 70});
    blocker->setActive(false);

    // Whether the game may remind the player to come back, below it in the same style.
    ReminderSwitch& reminders = createObject("ReminderSwitch", panel)->addScript<ReminderSwitch>();
    label("remindersLabel", panel, kBottom, {-110, 196}, {400, 70}, "REMINDERS", 44, kSoft);
    std::tie(reminders.remindersOnBtn, reminders.remindersOffBtn) =
        switchFaces(panel, "remindersOnBtn", "remindersOffBtn",
                    call(&reminders, &ReminderSwitch::RemindersOnAndOffBtnFunc, 0),
                    call(&reminders, &ReminderSwitch::RemindersOnAndOffBtnFunc, 1), {200, 196},
                    {220, 76}, nullptr, nullptr);

    panel->setActive(false);
}

// The links row along the panel's bottom, each round button with its word beneath.
void buildSettingsLinks(Level1Layout& layout, Share& share) {
    struct Link {
        const char* name;
        const char* glyph;
        const char* label;
        std::function<void()> op;
    };
    const Link links[] = {
        {"EmailShareFunc", "ui_mail", "INVITE", call(&share, &Share::EmailShareFunc)},
        {"FeedBackFucn", "ui_heart", "FEEDBACK", call(&share, &Share::FeedBackFucn)},
        {"FaceBookShareFunc", "ui_share", "POST", call(&share, &Share::FaceBookShareFunc)},
        {"TweeterShareFunc", "ui_share", "TWEET",
         call(&share, &Share::TweeterShareFunc, std::string())},
        {"WatchUsOnYoutubeBtnFucn", "ui_video", "VIDEOS",
         call(&share, &Share::WatchUsOnYoutubeBtnFucn)},
        {"ConnectUsTavoWebsiteBtnFucn", "ui_map", "WEBSITE",
         call(&share, &Share::ConnectUsTavoWebsiteBtnFucn)},
        {"PrivacyPolicyBtnFucn", "ui_lock", "PRIVACY", call(&share, &Share::PrivacyPolicyBtnFucn)},
    };
    float x = -288;
    for (const Link& l : links) {
        Obj b = roundButton(l.name, layout.settingMenuParent, kBottom, {x, 112}, 88, l.glyph, l.op);
        caption(std::string(l.name) + "Label", b, l.label, 16, {0, -60}, {96, 26}, kSoft);
        x += 96;
    }
}

}  // namespace zv
