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

void buildComfortPanel(const Level1Layout& layout, Obj settings) {
    ComfortPanel& comfort = createObject("ComfortPanel")->addScript<ComfortPanel>();
    comfort.settingsPanel = settings;
    comfort.settingsCloseBtn = layout.gm->settingOffBtn;
    Obj screen = ZV_FIELD(&comfort, comfortMenuParent, modal, layout.canvas);
    // Built when the settings first open, after the menus it must cover.
    screen->rect()->layer = CanvasLayer::Screens;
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
    // Five rows down the panel, under its title: the four switches, then the interface size.
    constexpr float kRowStep = 150;
    float y = 770;
    for (std::size_t i = 0; i < count && i < std::size(rows); ++i, y -= kRowStep) {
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
    // The interface size: one button stepping through the sizes, saying the one in use.
    label("interfaceScaleLabel", frame.panel, kBottom, {-190, y + 28}, {1000, 66},
          tr("LARGER INTERFACE"), 52, kGold, TextAlign::MiddleLeft);
    label("interfaceScaleLine", frame.panel, kBottom, {-190, y - 32}, {1000, 50},
          tr("Buttons and texts at 100, 125 or 150 %"), 36, kSoft, TextAlign::MiddleLeft);
    comfort.interfaceScaleBtn =
        button("InterfaceScaleBtnFunc", frame.panel, kBottom, {550, y - 62}, {240, 124},
               "ui_button", call(&comfort, &ComfortPanel::InterfaceScaleBtnFunc));
    comfort.interfaceScaleText =
        caption("InterfaceScaleBtnFuncLabel", comfort.interfaceScaleBtn,
                std::to_string(Comfort::interfaceScale) + " %", 124 * 0.4f, {0, 4}, {200, 90});

    // The way in: the first of the settings panel's entries.
    textButton("ComfortMenuOnBtnFunc", settings, kSettingsEntries[0], kSettingsEntrySize,
               "ui_button", tr("COMFORT"), call(&comfort, &ComfortPanel::ComfortMenuOnBtnFunc));
}

}  // namespace zv
