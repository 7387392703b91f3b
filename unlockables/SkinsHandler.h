#pragma once
// The skins screen: one button per dragon skin, bought with banked coins, selected with
// a tap, and handed out one by one as the player climbs through the levels.

#include <cstdint>
#include <vector>

#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

class SkinsHandler : public Script {
  public:
    static SkinsHandler* _instance();

    std::vector<Obj> playerSkinBtnParents;
    Obj AutoSkinUnlockedPopUpParent;
    static inline std::vector<std::int32_t> skinsCost;
    static inline std::vector<std::int32_t> isSkinsUnlocked;

    void onEnable() override;
    void start() override;

    void InitialisationFunc();
    void SkinSelectBtnFunc(int skinNumber);
    void RefreshSkins(int skinNum);
    bool CheckUnlockedSkin(int skinNumber);
    void IsAllSkinsUnlockedCheckFunc();
    void AutoSkinUnlockFunc();
    void SelectAutoUnlockedSkinBtnFunc();

  private:
    static inline Ref<SkinsHandler> _mainInstance;
    std::int32_t skinAutoUnlockStartAfterX = 0;
    std::int32_t skinAutoUnlockStopAfterX = 100;
    std::int32_t totalSkinsWillAutoUnlockInWholeGame = 14;
    std::int32_t skinUnlockAfterEveryX = 0;
    std::int32_t currentAutoUnlockSkinNumer = 0;
};

}  // namespace zv
