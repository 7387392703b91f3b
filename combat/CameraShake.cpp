/*
 * Jitters the camera around the rest position stored on enable while shakeDuration is positive,
 * then restores that position.
 */
#include "combat/CameraShake.h"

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
    if (shakeDuration > 0) {
        // Offsets start from the rest position, not the last one, so they never add up.
        camTransform->setLocalPosition(originalPos + Random::insideUnitSphere() * shakeAmount);
        shakeDuration -= Time::deltaTime() * decreaseFactor;
    } else {
        shakeDuration = 0;
        camTransform->setLocalPosition(originalPos);
    }
}

}  // namespace zv
