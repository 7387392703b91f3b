#pragma once
// Keeps a UI text over the point of the play field where its parent, a world object,
// stands, as the camera sees it (shakes included).

#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

class WorldAnchoredText : public Script {
  public:
    Obj cameraRef;

    void update() override;
    void follow();
};

}  // namespace zv
