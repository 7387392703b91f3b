#include "combat/CameraShake.h"

#include "gameplay/Comfort.h"
#include "platform/random.h"
#include "platform/time.h"

namespace zv {

void CameraShake::awake() {
    if (!camTransform) camTransform = object();
}

void CameraShake::onEnable() {
    originalPos = camTransform->localPosition();
}

void CameraShake::update() {
    // A shake is motion, and a jolt of the whole sky every frame is also the strongest
    // flicker on the screen: either comfort setting keeps the camera still.
    if (Comfort::reducedMotion || Comfort::noFlashing) shakeDuration = 0;
    if (shakeDuration > 0) {
        camTransform->setLocalPosition(originalPos + Random::insideUnitSphere() * shakeAmount);
        shakeDuration -= Time::deltaTime() * decreaseFactor;
    } else {
        shakeDuration = 0;
        camTransform->setLocalPosition(originalPos);
    }
}

}  // namespace zv
