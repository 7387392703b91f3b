/*
 * Turns the HUD's score into a fill share and eases the bar towards it frame by frame. While the
 * level runs, update asks GetAllPlayersInPercentageFunc for the target; at 100 per cent that
 * method sets the shared StaticChecks::isLevelFinish and reports the win, and update then keeps
 * the last target. The colour methods restyle the same labels and images, and the single colour is
 * also remembered for the level blocks.
 */
#include "hud/LevelProgressHandler.h"

#include <string>

#include "gameplay/GameplayManager.h"
#include "hud/UIHandler.h"
#include "platform/log.h"
#include "platform/parse.h"
#include "platform/time.h"
#include "state/StaticChecks.h"

namespace zv {

namespace {

void show(const ImageRef& image, bool on) {
    if (image) image.gameObject().setActive(on);
}

// Reads a fill target such as "0.08" back as a number; the full stop is the decimal
// point whatever the device's language.
float parseFill(const std::string& text) {
    // Stays 0 if parseNumber writes nothing.
    float value = 0;
    parseNumber(text.data(), text.data() + text.size(), value);
    return value;
}

Color opaque(Color c) {
    return {c.r, c.g, c.b, 1.0f};
}

Color halfAlpha(Color c) {
    return {c.r, c.g, c.b, 0.5f};
}

}  // namespace

LevelProgressHandler* LevelProgressHandler::_instance() {
    return cachedInstance(_mainInstance);
}

// The flag is cleared first, because update does not read the score while it is set.
void LevelProgressHandler::start() {
    StaticChecks::isLevelFinish = false;
    InitialisationFunc();
}

void LevelProgressHandler::InitialisationFunc() {
    levelProgressBarParent->setActive(false);
    show(lastLevelImage, false);
    levelProgressBarNextLevelTxt.gameObject().setActive(true);

    const std::int32_t level = StaticChecks::currentLevel;
    // Longer numbers get a smaller font: 99 uses 35, 100 uses 30 and 1000 uses 25. Both labels
    // take the size of the current level, so they match even when the next one has a digit more.
    const float size = level < 100 ? 35.0f : level < 1000 ? 30.0f : 25.0f;
    levelProgressBarCurrentLevelTxt->fontSize = size;
    levelProgressBarNextLevelTxt->fontSize = size;
    levelProgressBarCurrentLevelTxt->setText(std::to_string(level));
    // Widened to 64 bits before adding, so the largest level number cannot overflow.
    levelProgressBarNextLevelTxt->setText(std::to_string(std::int64_t{level} + 1));
    levelProgressBarFillImage->fillAmount = 0;
}

void LevelProgressHandler::update() {
    if (!StaticChecks::isLevelFinish) currentFillAmount = GetAllPlayersInPercentageFunc();
    // Closes a share of the gap each frame: at 60 frames a second and a fillTime of 5, about a
    // twelfth. lerp clamps that share to 1, so a long frame lands on the target instead of passing
    // it.
    levelProgressBarFillImage->fillAmount = lerp(levelProgressBarFillImage->fillAmount,
                                                 currentFillAmount, fillTime * Time::deltaTime());
}

float LevelProgressHandler::GetAllPlayersInPercentageFunc() {
    // Behind the main menu the HUD is not up yet: no kills so far.
    UIHandler* hud = UIHandler::_instance();
    const std::int32_t score = hud ? hud->score : 0;
    // Cut down to whole per cent, not rounded: 29 kills of 40 give 72.5, so 72. A score of 0 or
    // less skips the division and leaves 0.
    std::int32_t p = 0;
    if (score > 0)
        p = static_cast<std::int32_t>(static_cast<float>(score) /
                                      static_cast<float>(StaticChecks::currentKillCountToFinish) *
                                      100.0f);
    if (p >= 100) {
        // Set before the manager is called, so that update stops asking and the win is not
        // reported again on the next frame.
        StaticChecks::isLevelFinish = true;
        GameplayManager::_instance()->LevelCompletedFunc();
        return 0.99f;
    }
    const std::string digits = std::to_string(p);
    // One digit needs the extra zero: 8 becomes "0.08" and 45 becomes "0.45". Without it, 8 per
    // cent would read as 0.8.
    return parseFill((p <= 9 ? "0.0" : "0.") + digits);
}

void LevelProgressHandler::EnableProgressBar() {
    levelProgressBarParent->setActive(true);
}

void LevelProgressHandler::UpdateBlocksProgressFunc(int currentBlock) {
    // The three lists run in parallel, so the other two need at least as many entries as the
    // filled one. With currentBlock 2, blocks 0 and 1 show as filled, block 2 shows both its
    // unfilled and its current image, and later ones show as unfilled.
    for (std::size_t k = 0; k < filledLevelBlockImages.size(); ++k) {
        const int i = static_cast<int>(k);
        filledLevelBlockImages[k]->color = _current_Level_Color;
        currentLevelBlockImages[k]->color = _current_Level_Color;
        show(filledLevelBlockImages[k], i < currentBlock);
        show(unfilledLevelBlockImages[k], i >= currentBlock);
        show(currentLevelBlockImages[k], i == currentBlock);
    }
}

void LevelProgressHandler::LevelProgressBarSetSingleColorFunc(Color _color) {
    // Kept for UpdateBlocksProgressFunc, which paints the blocks with it on its next call. It
    // starts fully transparent, so a colour has to be set first for the blocks to be seen.
    _current_Level_Color = _color;
    levelProgressBarCurrentLevelTxt->gradient.enabled = false;
    // With a random-colours skin selected, the next-level label and the bar's background keep
    // their gradients.
    if (StaticChecks::isRandomColorsSkinSelected == 0) {
        levelProgressBarNextLevelTxt->gradient.enabled = false;
        levelProgressBarUnFillImage->gradient.enabled = false;
    }
    levelProgressBarCurrentLevelTxt->color = _color;
    levelProgressBarNextLevelTxt->color = _color;
    levelProgressBarFillImage->color = opaque(_color);
}

void LevelProgressHandler::LevelProgressBarSetMultiColorFunc(const std::vector<Color>& _color) {
    // The corners are read by index, so a short list is turned away before anything changes;
    // entries past the fourth are ignored.
    if (_color.size() < 4) {
        Debug::log(
            "LevelProgressBarSetMultiColorFunc needs four corner colours; the bar keeps its look");
        return;
    }
    for (const TextRef& text : {levelProgressBarCurrentLevelTxt, levelProgressBarNextLevelTxt}) {
        Gradient4& g = text->gradient;
        g.topLeft = _color[0];
        g.topRight = _color[1];
        g.bottomLeft = _color[2];
        g.bottomRight = _color[3];
        g.enabled = true;
    }
    // The background takes the same corners at half opacity, whatever alpha they came with.
    Gradient4& bg = levelProgressBarUnFillImage->gradient;
    bg.topLeft = halfAlpha(_color[0]);
    bg.topRight = halfAlpha(_color[1]);
    bg.bottomLeft = halfAlpha(_color[2]);
    bg.bottomRight = halfAlpha(_color[3]);
    bg.enabled = true;
}

}  // namespace zv
