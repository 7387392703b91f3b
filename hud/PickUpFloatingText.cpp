#include "hud/PickUpFloatingText.h"

#include "combat/PlayField.h"
#include "hud/FloatingTextSpawner.h"
#include "hud/UIHandler.h"
#include "platform/scene.h"

namespace zv {

namespace {
// Above the dragon's head, so the text does not start hidden behind it.
constexpr Vec3 kAboveDragon{0, fieldUnits(0.7f), 0};
}  // namespace

// A revive restores the lives while the dragon is away; that is no pick-up.
void PickUpFloatingText::onEnable() {
    takeCounts();
}

void PickUpFloatingText::update() {
    UIHandler* hud = UIHandler::_instance();
    FloatingTextSpawner* spawner = FloatingTextSpawner::_instance();
    if (!hud || !spawner) return;
    const Vec3 at = gameObject().position() + kAboveDragon;
    if (hud->coinCount() > coins) spawner->Spawn(at, "+1", Color::rgb(255, 214, 64));
    if (hud->lives() > lives) spawner->Spawn(at, "+1", Color::rgb(255, 110, 140));
    takeCounts();
}

void PickUpFloatingText::takeCounts() {
    if (UIHandler* hud = UIHandler::_instance()) {
        coins = hud->coinCount();
        lives = hud->lives();
    }
}

}  // namespace zv
