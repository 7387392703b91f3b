#include "combat/PlayerBullet.h"

#include "combat/Tags.h"
#include "hud/FloatingTextSpawner.h"
#include "hud/UIHandler.h"
#include "platform/audio.h"

namespace zv {

void PlayerBullet::start() {
    handdler = findObjectOfType<UIHandler>();
    // The shot is heard as the bullet leaves, at the volume its volley gave it.
    if (AudioSource* shot = gameObject().audioSource()) shot->play();
}

void PlayerBullet::onContact2D(Collider2D& other) {
    GameObject& hit = other.gameObject();
    if (hit.compareTag(Tags::Enemy)) {
        destroy(hit.handle());
        destroy(object());
        Obj death = instantiate(deathPartical, hit.position(), gameObject().rotation());
        death->setLocalScale({0.5f, 0.5f, 1});
        if (handdler) handdler->AddSocre();
        // A kill shows its point where the alien was.
        if (auto* text = FloatingTextSpawner::_instance())
            text->Spawn(hit.position(), "+1", Color::rgb(255, 255, 255));
    }
    if (hit.compareTag(Tags::EnemyBullet)) {
        destroy(hit.handle());
        destroy(object());
        instantiate(blast, hit.position(), hit.rotation());
    }
}

}  // namespace zv
