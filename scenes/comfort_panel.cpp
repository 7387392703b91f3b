// "Level1"'s comfort panel: a screen over the settings with a switch for each way to play
// more comfortably, each with a line that says what it does.

#include <string>

#include "gameplay/Comfort.h"
#include "gameplay/ComfortPanel.h"
#include "gameplay/GameplayManager.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "scenes/level1.h"
#include "scenes/ui_kit.h"

namespace zv {

using namespace kit;

void buildComfortPanel(Level1Layout& layout, Obj settings) {
    ComfortPanel& comfort = createObject("ComfortPanel")->addScript<ComfortPanel>();
    comfort.settingsPanel = settings;
    comfort.settingsCloseBtn = layout.gm->settingOffBtn;
    Obj screen = ZV_FIELD(&comfort, comfortMenuParent, modal, layout.canvas);
    const ScreenFrame frame = screenFrame(screen, tr("COMFORT"), "ComfortMenuOffBtnFunc",
                                          call(&comfort, &ComfortPanel::ComfortMenuOffBtnFunc));

    // In the order of Comfort::entries.
    struct Row {
        const char* title;
        const char* line;
    };
    const Row rows[] = {
        {N_("REDUCED MOTION"), N_("No shaking, no pulsing buttons, calmer confetti")},
        {N_("NO FLASHING"), N_("Nothing flashes more than three times a second")},
        {N_("TAP TO FLY"), N_("A tap starts rising, the next tap stops")},
        {N_("SHAPED SHOTS"), N_("Alien shots are spiked stars, yours are round")},
    };
    std::size_t count = 0;
    const Comfort::Entry* entries = Comfort::entries(count);
    float y = 745;
    for (std::size_t i = 0; i < count && i < std::size(rows); ++i, y -= 160) {
        const std::string key = entries[i].key;
        label(key + "Label", frame.panel, kBottom, {-190, y + 28}, {1000, 66}, tr(rows[i].title),
              52, kGold, TextAlign::MiddleLeft);
        label(key + "Line", frame.panel, kBottom, {-190, y - 32}, {1000, 50}, tr(rows[i].line), 36,
              kSoft, TextAlign::MiddleLeft);
        const int row = static_cast<int>(i);
        auto [on, off] = switchFaces(frame.panel, key + "OnBtn", key + "OffBtn",
                                     call(&comfort, &ComfortPanel::ComfortOffBtnFunc, row),
                                     call(&comfort, &ComfortPanel::ComfortOnBtnFunc, row),
                                     {550, y - 62}, {240, 124}, nullptr, nullptr);
        comfort.switches.push_back({on, off});
    }

    // The way in: the settings panel's top left corner, clear of its title.
    textButton("ComfortMenuOnBtnFunc", settings, {-520, 292}, {280, 124}, "ui_button",
               tr("COMFORT"), call(&comfort, &ComfortPanel::ComfortMenuOnBtnFunc));
}

}  // namespace zv
