#pragma once
// The boot scene's script: records the platform facts, picks the physics step for weak
// graphics hardware, copies the saved progress into StaticChecks, switches the analytics
// object on and, after a second of the pulsing "Loading..." text, opens "Level1".

#include "platform/scene.h"
#include "platform/script.h"
#include "platform/ui.h"

namespace zv {

class Initialiser : public Script {
  public:
    Obj analyticsObj;
    TextRef loadingText;

    void start() override;
    void update() override;

    void platformDetectorFunc();
    void InisialisationFunc();
    Routine LoadSceneCustom();
};

}  // namespace zv
