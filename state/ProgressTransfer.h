#pragma once
// "Move progress" on the settings panel: the player's progress shown as a code and as a QR
// code of the page's address carrying it, and a code from another device typed in, shown
// for what it brings, and taken into this device's progress when the player says so.

#include <string>

#include "platform/scene.h"
#include "platform/script.h"
#include "state/ProgressCode.h"

namespace zv {

class ProgressTransfer : public Script {
  public:
    // The screen, and its three views: this device's code, typing a code, and the question.
    Obj transferMenuParent, showCodeParent, enterCodeParent, askParent;
    Obj codeText;         // this device's code
    Obj qrCodeParent;     // the square the QR code's modules are drawn in
    Obj typedCodeText;    // what the player has typed so far
    Obj codeProblemText;  // why a typed code was refused
    Obj bringsText;       // what the code would bring
    Obj takeCodeBtn;      // shown with the question

    static ProgressTransfer* _instance();

    void start() override;
    void update() override;

    void MoveProgressBtnFunc();
    void CloseTransferBtnFunc();
    void EnterCodeBtnFunc();
    void ShowCodeBtnFunc();
    void CheckCodeBtnFunc();
    void TakeCodeBtnFunc();
    // A code that came with the page's address: asked about at once.
    void OfferCode(const std::string& code);

  private:
    void show(Obj view);
    void drawQrCode(const std::string& address);
    void setTyped(std::string typed);

    std::string typed_;
    ProgressCode::Progress offered_;
    bool textField_ = false;
    static inline Ref<ProgressTransfer> _mainInstance;
    // A code that came with the game's start is asked about once, not at every scene load.
    static inline bool startCodeAsked_ = false;
};

}  // namespace zv
