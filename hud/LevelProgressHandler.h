#pragma once
// The level progress bar: the share of the kill goal reached, in whole per cent;
// it also ends a won level.

#include <vector>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/script.h"
#include "platform/ui.h"

namespace zv {

class LevelProgressHandler : public Script {
  public:
    static LevelProgressHandler* _instance();

    float fillTime = 5.0f;
    Obj levelProgressBarParent;
    TextRef levelProgressBarCurrentLevelTxt;
    TextRef levelProgressBarNextLevelTxt;
    ImageRef levelProgressBarFillImage;
    ImageRef levelProgressBarUnFillImage;
    ImageRef lastLevelImage;
    std::vector<ImageRef> filledLevelBlockImages, unfilledLevelBlockImages, currentLevelBlockImages;
    float currentFillAmount = 0;

    void start() override;
    void update() override;

    void InitialisationFunc();
    float GetAllPlayersInPercentageFunc();
    void EnableProgressBar();
    void UpdateBlocksProgressFunc(int currentBlock);
    void LevelProgressBarSetSingleColorFunc(Color _color);
    void LevelProgressBarSetMultiColorFunc(const std::vector<Color>& _color);

  private:
    static inline Ref<LevelProgressHandler> _mainInstance;
    Color _current_Level_Color{0, 0, 0, 0};
};

}  // namespace zv
