#include "hud/PickUpFloatingText.h"

#include "hud/FloatingTextSpawner.h"
#include "platform/scene.h"

namespace zv {

void PickUpFloatingText::onContact2D(Collider2D& other) {
    GameObject& picked = other.gameObject();
    FloatingTextSpawner* spawner = FloatingTextSpawner::_instance();
    if (!spawner) return;
    if (picked.compareTag("Coin1"))
        spawner->Spawn(picked.position(), "+1", Color::rgb(255, 214, 64));
    else if (picked.compareTag("Life"))
        spawner->Spawn(picked.position(), "+1", Color::rgb(255, 96, 120));
}

}  // namespace zv
