#pragma once
// The coin spawner: groups of 0 to 5 coins on one row, 0.7 s apart, every 3 s.

#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

class GameplayManager;

class CoinControler : public Script {
  public:
    TemplateRef Coin;
    Ref<GameplayManager> GameCS;

    void start() override;
    Routine CoinGroups();
};

}  // namespace zv
