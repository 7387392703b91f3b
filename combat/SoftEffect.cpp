#include "combat/SoftEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/time.h"

namespace zv {

void SoftEffect::start() {
    show();
}

void SoftEffect::update() {
    age += Time::deltaTime();
    show();
}

// Half a sine over the effect's life: no step in brightness anywhere.
void SoftEffect::show() {
    SpriteRenderer* sprite = gameObject().sprite();
    if (!sprite) return;
    const float share = std::clamp(age / std::max(lifeTime, 0.01f), 0.0f, 1.0f);
    sprite->color.a = peak * std::sin(std::numbers::pi_v<float> * share);
}

}  // namespace zv
