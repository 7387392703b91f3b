#pragma once
// The camera's shake when the dragon loses a life.

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

class CameraShake : public Script {
  public:
    Obj camTransform;
    float shakeDuration = 0;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1;

    void awake() override;
    void onEnable() override;
    void update() override;

  private:
    Vec3 originalPos;
};

}  // namespace zv
