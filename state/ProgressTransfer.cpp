#include "state/ProgressTransfer.h"

#include <cctype>
#include <utility>

#include "platform/device.h"
#include "platform/input.h"
#include "platform/qr.h"
#include "platform/scenes.h"
#include "platform/settings.h"
#include "platform/store.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "state/SavedKeys.h"
#include "state/StaticChecks.h"

namespace zv {

namespace {

// Longer than any code this game makes, so that a typo of one character too many is still
// shown as typed.
constexpr std::size_t kLongestTyped = 48;

ProgressCode::Progress storedProgress() {
    return ProgressCode::read(
        [](std::string_view key, std::int32_t fallback) { return Store::getInt(key, fallback); });
}

void setText(Obj o, std::string text) {
    o->text()->setText(std::move(text));
}

std::string grouped(const std::string& typed) {
    std::string out;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (i && i % 4 == 0) out += '-';
        out += typed[i];
    }
    return out;
}

std::string brings(const ProgressCode::Progress& p) {
    // Skins by the numbers their tiles show.
    std::string skins;
    for (int skin = 0; skin < ProgressCode::kSkinCount; ++skin)
        if (p.skins >> skin & 1) skins += (skins.empty() ? "" : ", ") + std::to_string(skin + 1);
    return trf("LEVEL %d\n%d COINS\nSKINS No. %s", static_cast<int>(p.level),
               static_cast<int>(p.coins), skins.c_str());
}

}  // namespace

ProgressTransfer* ProgressTransfer::_instance() {
    return cachedInstance(_mainInstance);
}

// The page's address can bring a code (`?progress=CODE`), which the page hands over as the
// setting offeredProgress; the window and the runner take the same setting.
void ProgressTransfer::start() {
    if (std::exchange(startCodeAsked_, true)) return;
    const std::string code = Settings::text("offeredProgress", "");
    if (!code.empty()) OfferCode(code);
}

// The keys that type a code, in the order they went down: every letter and digit (the code
// reads the look-alikes as what they look like, and names any other), Backspace to take one
// back.
void ProgressTransfer::update() {
    if (!enterCodeParent || !enterCodeParent->activeInHierarchy()) return;
    std::string typed = typed_;
    for (const std::string& key : Input::keysDown()) {
        std::string_view k = key;
        if (k.substr(0, 7) == "Keypad ") k.remove_prefix(7);
        if (k == "Backspace") {
            if (!typed.empty()) typed.pop_back();
        } else if (k.size() == 1 && std::isalnum(static_cast<unsigned char>(k[0]))) {
            if (typed.size() < kLongestTyped)
                typed += static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
        }
    }
    if (typed != typed_) setTyped(typed);
}

void ProgressTransfer::MoveProgressBtnFunc() {
    transferMenuParent->setActive(true);
    ShowCodeBtnFunc();
}

void ProgressTransfer::CloseTransferBtnFunc() {
    show(Obj{});
    transferMenuParent->setActive(false);
}

void ProgressTransfer::ShowCodeBtnFunc() {
    show(showCodeParent);
    const ProgressCode::Progress mine = storedProgress();
    if (auto why = ProgressCode::invalid(mine)) {
        // A store changed by hand holds what no game would save: it gives no code rather
        // than one that the other device would refuse.
        setText(codeText, trf("NO CODE: %s", why->c_str()));
        drawQrCode("");
        return;
    }
    const std::string code = ProgressCode::encode(mine);
    setText(codeText, code);
    // The page's address: a phone's camera opens the game there, with the code.
    drawQrCode(ProgressCode::pageAddress(
        Settings::text("progressPageLink", "https://www.example.com/"), code));
}

void ProgressTransfer::EnterCodeBtnFunc() {
    show(enterCodeParent);
    setTyped("");
}

void ProgressTransfer::CheckCodeBtnFunc() {
    const ProgressCode::Decoded decoded = ProgressCode::decode(typed_);
    if (!decoded.progress) {
        setText(codeProblemText, decoded.problem);
        return;
    }
    offered_ = *decoded.progress;
    setText(bringsText, brings(offered_));
    show(askParent);
}

void ProgressTransfer::OfferCode(const std::string& code) {
    MoveProgressBtnFunc();
    show(enterCodeParent);
    std::string typed;
    for (char c : code)
        if (c != '-' && typed.size() < kLongestTyped) typed += c;
    setTyped(typed);
    CheckCodeBtnFunc();
}

// The merge is one commit: the level, the coins, the skins and the settings reach the disk
// together or not at all. The scene then starts again from what is saved, as a launch would.
void ProgressTransfer::TakeCodeBtnFunc() {
    const ProgressCode::Progress mine = storedProgress();
    const ProgressCode::Progress merged = ProgressCode::merged(mine, offered_);
    {
        Store::Group together;
        for (const auto& [key, value] : ProgressCode::changes(mine, merged))
            Store::setInt(key, value);
    }
    StaticChecks::HighestUnlockedLevel = merged.level;
    StaticChecks::currentLevel = merged.level;
    StaticChecks::currentLevelReachedByPlay = false;
    StaticChecks::totalCoins = merged.coins;
    StaticChecks::currentSelectedSkin = merged.worn;
    StaticChecks::isAllSkinsUnlocked = Store::getInt(SavedKeys::isAllSkinsUnlocked, 0);
    for (const auto& [key, value] : merged.settings) {
        if (key == SavedKeys::musicOnOrOff) StaticChecks::musicOnOrOff = value;
        if (key == SavedKeys::vibrateOnOrOff) StaticChecks::vibrateOnOrOff = value;
    }
    CloseTransferBtnFunc();
    SceneManager::loadSceneAsync(1, LoadMode::Single);
}

void ProgressTransfer::show(Obj view) {
    for (Obj v : {showCodeParent, enterCodeParent, askParent}) v->setActive(v == view);
    const bool typing = view == enterCodeParent;
    if (typing != textField_) Device::showTextField(textField_ = typing);
}

void ProgressTransfer::setTyped(std::string typed) {
    typed_ = std::move(typed);
    setText(typedCodeText, typed_.empty() ? tr("TYPE THE CODE") : grouped(typed_));
    setText(codeProblemText, "");
}

// The modules as rows of dark runs, each placed by its share of the square, so that the
// code fills whatever square the layout gives it. A quiet margin of four modules is left.
void ProgressTransfer::drawQrCode(const std::string& address) {
    for (int i = qrCodeParent->childCount() - 1; i >= 0; --i) destroy(qrCodeParent->child(i));
    if (address.empty()) return;
    const std::optional<QrCode::Matrix> qr = QrCode::encode(address);
    if (!qr) return;
    const float n = static_cast<float>(qr->size + 8);
    for (int y = 0; y < qr->size; ++y) {
        for (int x = 0; x < qr->size;) {
            if (!qr->at(x, y)) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < qr->size && qr->at(x, y)) ++x;
            Obj run = createObject("qrRun", qrCodeParent);
            RectTransform& r = run->addRect();
            r.anchorMin = {(static_cast<float>(from) + 4) / n, 1 - (static_cast<float>(y) + 5) / n};
            r.anchorMax = {(static_cast<float>(x) + 4) / n, 1 - (static_cast<float>(y) + 4) / n};
            r.sizeDelta = {0, 0};
            UIImage& img = run->addImage();
            img.color = Color::rgb(0, 0, 0);
            img.raycastTarget = false;
        }
    }
}

}  // namespace zv
