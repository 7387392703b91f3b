#pragma once
// The level map: one button per level, open levels numbered, locked ones showing a lock.

#include <cstdint>
#include <vector>

#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

class LevelsHandler : public Script {
  public:
    static LevelsHandler* _instance();

    std::vector<Obj> levelBtnParents;
    static inline std::vector<std::int32_t> isLevelUnlocked;

    void onEnable() override;
    void start() override;

    void InitialisationFunc();
    void LevelSelectBtnFunc(int levelNumber);
    bool CheckUnlockedLevel(int levelNumber);
    void RefreshLevels();
    void IsAllLevelsUnlockedCheckFunc();
    void UnlockAllLevelsFunc();

  private:
    static inline Ref<LevelsHandler> _mainInstance;
};

}  // namespace zv
