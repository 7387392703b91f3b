// "Level1"'s language screen: the settings panel's entry that names the language spoken, and
// the screen it opens, with the device's language and each language in its own words.

#include <string>

#include "gameplay/LanguageMenu.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "scenes/level1.h"
#include "scenes/ui_kit.h"
#include "state/Languages.h"
#include "state/StaticChecks.h"

namespace zv {

using namespace kit;

namespace {

void buildLanguageScreen(LanguageMenu& menu, Obj settings, Obj canvas) {
    // The middle one of the settings panel's entries.
    Obj entry = textButton("LanguageShowBtnFunc", settings, kSettingsEntries[1], kSettingsEntrySize,
                           "ui_button", Languages::chosen().name,
                           call(&menu, &LanguageMenu::LanguageShowBtnFunc));
    // The rest of the scene grew at its load: this entry and screen grow as it did.
    growAmongNeighbours(entry, interfaceZoom());

    Obj screen = ZV_FIELD(&menu, languageMenuParent, modal, canvas);
    screen->rect()->layer = CanvasLayer::Screens;
    const ScreenFrame frame = screenFrame(screen, tr("LANGUAGE"), "LanguageHideBtnFunc",
                                          call(&menu, &LanguageMenu::LanguageHideBtnFunc));

    // Three a row in the panel's free band, the device's language first. Each row names
    // itself in its own language, so that a player lost in a foreign one finds theirs.
    constexpr int kColumns = 3;
    const Vec2 size{460, 130}, step{490, 160}, first{-490, 255};
    auto row = [&](int index, int stored, std::string name) {
        const Vec2 at{first.x + step.x * float(index % kColumns),
                      first.y - step.y * float(index / kColumns)};
        Obj b =
            textButton(indexed("languageBtnParents", index), frame.panel, at, size, "ui_button",
                       std::move(name), call(&menu, &LanguageMenu::LanguageSelectBtnFunc, stored));
        menu.languageBtnParents.push_back(b);
        menu.languageChosenMarks.push_back(icon(indexed("languageChosenMarks", index), b,
                                                "ui_check", {size.x / 2 - 14, size.y / 2 - 14},
                                                {56, 56}));
    };
    row(0, Languages::kFollowDevice, tr("AS THE DEVICE"));
    int index = 1;
    for (const Languages::Language& l : Languages::kAll) row(index++, l.stored, l.name);
    growInterface(screen, interfaceZoom());
    screen->setActive(false);
}

}  // namespace

void buildLanguagePanel(Level1Layout& layout) {
    LanguageMenu& menu = layout.settingMenuParent->addScript<LanguageMenu>();
    menu.killGoalAtLoad = StaticChecks::currentKillCountToFinish;
    menu.buildScreen = [settings = layout.settingMenuParent, canvas = layout.canvas](
                           LanguageMenu& m) { buildLanguageScreen(m, settings, canvas); };
}

}  // namespace zv
