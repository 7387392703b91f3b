// "Level1"'s screen for moving progress: this device's code beside its QR code, the view
// for typing another device's code, and the question of whether to take what it brings.

#include "platform/scene.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "scenes/level1.h"
#include "scenes/ui_kit.h"
#include "state/ProgressTransfer.h"

namespace zv {

using namespace kit;

namespace {

ProgressTransfer& buildTransferScreen(const Level1Layout& layout) {
    if (ProgressTransfer* built = ProgressTransfer::_instance()) return *built;
    ProgressTransfer* t = &createObject("ProgressTransfer")->addScript<ProgressTransfer>();
    Obj screen = ZV_FIELD(t, transferMenuParent, modal, layout.canvas);
    screen->rect()->layer = CanvasLayer::Screens;
    const ScreenFrame frame = screenFrame(screen, tr("MOVE PROGRESS"), "CloseTransferBtnFunc",
                                          call(t, &ProgressTransfer::CloseTransferBtnFunc));
    const Color problem = Color::rgb(255, 140, 120);

    // This device's code: the QR code on the left, on the white a camera needs, the code
    // and the way to the other view on the right.
    Obj showView = ZV_FIELD(t, showCodeParent, cover, frame.panel);
    Obj qr = ZV_FIELD(t, qrCodeParent, element, showView, kCentre, Vec2{-390, -40}, Vec2{620, 620});
    picture(qr, "", kWhite);
    label("yourCodeLabel", showView, kCentre, {340, 250}, {760, 70}, tr("THIS DEVICE'S CODE"), 46,
          kSoft);
    ZV_FIELD(t, codeText, label, showView, kCentre, Vec2{340, 150}, Vec2{800, 100}, "", 58, kGold);
    label("showCodeHint", showView, kCentre, {340, 10}, {760, 150},
          tr("Scan the square with the phone's camera,\nor type the code on the other device."), 34,
          kSoft);
    textButton("EnterCodeBtnFunc", showView, {340, -230}, {520, 130}, "ui_button_green",
               tr("ENTER A CODE"), call(t, &ProgressTransfer::EnterCodeBtnFunc));

    // Another device's code, typed.
    Obj enterView = ZV_FIELD(t, enterCodeParent, cover, frame.panel);
    label("enterCodeLabel", enterView, kCentre, {0, 260}, {1200, 70},
          tr("THE CODE SHOWN ON THE OTHER DEVICE"), 46, kSoft);
    image("typedCodeField", enterView, kCentre, {0, 140}, {1300, 130}, "", Color{0, 0, 0, 0.45f});
    ZV_FIELD(t, typedCodeText, label, enterView, kCentre, Vec2{0, 140}, Vec2{1260, 110}, "", 62,
             kGold);
    ZV_FIELD(t, codeProblemText, label, enterView, kCentre, Vec2{0, 10}, Vec2{1300, 100}, "", 36,
             problem);
    textButton("ShowCodeBtnFunc", enterView, {-320, -230}, {520, 130}, "ui_button", tr("MY CODE"),
               call(t, &ProgressTransfer::ShowCodeBtnFunc));
    textButton("CheckCodeBtnFunc", enterView, {320, -230}, {520, 130}, "ui_button_green",
               tr("CHECK"), call(t, &ProgressTransfer::CheckCodeBtnFunc));

    // What the code brings, and the question.
    Obj askView = ZV_FIELD(t, askParent, cover, frame.panel);
    label("bringsLabel", askView, kCentre, {0, 270}, {1200, 70}, tr("THIS CODE BRINGS"), 46, kSoft);
    ZV_FIELD(t, bringsText, label, askView, kCentre, Vec2{0, 110}, Vec2{1000, 230}, "", 58, kGold);
    label("mergeHint", askView, kCentre, {0, -60}, {1300, 90},
          tr("Kept with this device's own: the higher level, the larger coin count, every skin."),
          32, kSoft);
    textButton("NotNowBtnFunc", askView, {-320, -230}, {520, 130}, "ui_button_red", tr("NOT NOW"),
               call(t, &ProgressTransfer::EnterCodeBtnFunc));
    ZV_FIELD(t, takeCodeBtn, textButton, askView, Vec2{320, -230}, Vec2{520, 130},
             "ui_button_green", tr("TAKE IT"), call(t, &ProgressTransfer::TakeCodeBtnFunc));

    enterView->setActive(false);
    askView->setActive(false);
    return *t;
}

}  // namespace

void buildTransferEntry(const Level1Layout& layout) {
    ProgressTransfer& t = buildTransferScreen(layout);
    textButton("MoveProgressBtnFunc", layout.settingMenuParent, kSettingsEntries[2],
               kSettingsEntrySize, "ui_button", tr("MOVE PROGRESS"),
               call(&t, &ProgressTransfer::MoveProgressBtnFunc));
}

// A code that came with the page's address is asked about as the game starts, before the
// settings have ever opened.
void buildTransferScreenForOfferedCode(const Level1Layout& layout) {
    if (!Settings::text("offeredProgress", "").empty()) buildTransferScreen(layout);
}

}  // namespace zv
