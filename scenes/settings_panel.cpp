// "Level1"'s settings panel: the sound and vibration switches, the rainbow skin's switch
// with the cover that lies over it while that skin is locked, the reminders switch, and the
// row of links.

#include <functional>
#include <string>
#include <tuple>

#include "gameplay/ComfortPanel.h"
#include "gameplay/GameplayManager.h"
#include "outreach/ReminderSwitch.h"
#include "outreach/Share.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "scenes/level1.h"
#include "scenes/ui_kit.h"

namespace zv {

using namespace kit;

void buildSettingsPanel(Level1Layout& layout) {
    GameplayManager* gm = layout.gm;
    // Wide enough for a row of seven links a thumb can take (130 units are 47 CSS pixels on
    // a phone), with their words beneath them; the switches stand in one row above.
    Obj panel = ZV_FIELD(gm, settingMenuParent, centredPanel, layout.canvas, {1400, 730}, {0, -15});
    layout.settingMenuParent = panel;

    // Over the panel's top edge, above the row of entries.
    label("settingsTitle", panel, kBottom, {0, 775}, {640, 90}, tr("SETTINGS"), 74, kGold);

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
         N_("SOUND")},
        {ZV_MEMBER(GameplayManager, vibrateOnBtn),
         ZV_MEMBER(GameplayManager, vibrateOffBtn),
         &GameplayManager::VibrateOnAndOffBtnFunc,
         {150, 500},
         {210, 210},
         "ui_vibrate",
         "ui_vibrate",
         "vibrateLabel",
         N_("VIBRATION")},
    };
    auto faces = [&](const Switch& s) {
        std::tie(s.on.of(*gm), s.off.of(*gm)) =
            switchFaces(panel, s.on.name, s.off.name, call(gm, s.op, 0), call(gm, s.op, 1), s.at,
                        s.size, s.onGlyph, s.offGlyph);
    };
    for (const Switch& s : switches) faces(s);
    for (const Switch& s : switches)
        label(s.labelName, panel, kBottom, s.at - Vec2{0, 138}, {280, 60}, tr(s.label), 44, kSoft);

    // The rainbow skin's switch at the row's right end, its label beneath it; its faces say
    // ON and OFF, and show "off" until the initialising call says otherwise.
    const Switch rainbow{ZV_MEMBER(GameplayManager, randomColorSkinOnBtn),
                         ZV_MEMBER(GameplayManager, randomColorSkinOffBtn),
                         &GameplayManager::RandomColorSkinBtnFunc,
                         {500, 500},
                         {240, 130},
                         nullptr,
                         nullptr,
                         "randomColorSkinLabel",
                         N_("RAINBOW SKIN")};
    label(rainbow.labelName, panel, kBottom, rainbow.at - Vec2{0, 138}, {340, 60},
          tr(rainbow.label), 44, kSoft);
    faces(rainbow);
    gm->randomColorSkinOnBtn->setActive(false);
    gm->randomColorSkinOffBtn->setActive(true);

    // While the rainbow skin is locked this cover lies over its switch and takes its taps.
    Obj blocker = ZV_FIELD(gm, randomColorSkinWatchAdBlockerImage, element, panel, kBottom,
                           rainbow.at, {260, 150});
    picture(blocker, "ui_block", kWhite, true);
    icon("randomColorSkinLockIcon", blocker, "ui_lock", {-50, 0}, {90, 90});
    icon("randomColorSkinVideoIcon", blocker, "ui_video", {50, 0}, {90, 90});
    blocker->setActive(false);

    // Whether the game may remind the player to come back: the row's free end, in the same
    // style as the switches beside it.
    const Vec2 remindersAt{-500, 500};
    ReminderSwitch& reminders = createObject("ReminderSwitch", panel)->addScript<ReminderSwitch>();
    label("remindersLabel", panel, kBottom, remindersAt - Vec2{0, 138}, {340, 60}, tr("REMINDERS"),
          44, kSoft);
    std::tie(reminders.remindersOnBtn, reminders.remindersOffBtn) =
        switchFaces(panel, "remindersOnBtn", "remindersOffBtn",
                    call(&reminders, &ReminderSwitch::RemindersOnAndOffBtnFunc, 0),
                    call(&reminders, &ReminderSwitch::RemindersOnAndOffBtnFunc, 1), remindersAt,
                    {240, 130}, nullptr, nullptr);

    // The entries that lead to screens of their own (the language's rides on the panel
    // too, see language_panel.cpp) are built the first time the panel opens.
    // A scene built anew at a new interface size shows the comfort screen again at once.
    auto entries = [layout] {
        buildComfortPanel(layout, layout.settingMenuParent);
        buildTransferEntry(layout);
    };
    if (ComfortPanel::reopensAtLoad())
        entries();
    else
        onFirstOpen(panel, entries);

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
        {"EmailShareFunc", "ui_mail", N_("INVITE"), call(&share, &Share::EmailShareFunc)},
        {"FeedBackFucn", "ui_heart", N_("FEEDBACK"), call(&share, &Share::FeedBackFucn)},
        {"FaceBookShareFunc", "ui_share", N_("POST"), call(&share, &Share::FaceBookShareFunc)},
        {"TweeterShareFunc", "ui_share", N_("TWEET"),
         call(&share, &Share::TweeterShareFunc, std::string())},
        {"WatchUsOnYoutubeBtnFucn", "ui_video", N_("VIDEOS"),
         call(&share, &Share::WatchUsOnYoutubeBtnFucn)},
        {"ConnectUsTavoWebsiteBtnFucn", "ui_map", N_("WEBSITE"),
         call(&share, &Share::ConnectUsTavoWebsiteBtnFucn)},
        {"PrivacyPolicyBtnFucn", "ui_lock", N_("PRIVACY"),
         call(&share, &Share::PrivacyPolicyBtnFucn)},
    };
    constexpr float kStep = 190;
    float x = -kStep * 3;
    for (const Link& l : links) {
        Obj b =
            roundButton(l.name, layout.settingMenuParent, kBottom, {x, 200}, 130, l.glyph, l.op);
        caption(std::string(l.name) + "Label", b, tr(l.label), 28, {0, -95}, {172, 44}, kSoft);
        x += kStep;
    }
}

}  // namespace zv
