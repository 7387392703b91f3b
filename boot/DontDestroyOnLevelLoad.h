#pragma once
// Keeps its object alive across scene loads.

#include "platform/script.h"

namespace zv {

class DontDestroyOnLevelLoad : public Script {
  public:
    void awake() override;
};

}  // namespace zv
