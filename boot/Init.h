#pragma once
// The start of the splash road: brings in the loading screen (once) and opens the logo scene.

#include "platform/script.h"

namespace zv {

class Init : public Script {
  public:
    void awake() override;

  private:
    Routine Begin();
};

}  // namespace zv
