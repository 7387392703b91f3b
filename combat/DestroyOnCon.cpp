#include "combat/DestroyOnCon.h"

#include "audio/Music.h"
#include "combat/Tags.h"
#include "gameplay/GameplayManager.h"
#include "hud/UIHandler.h"

namespace zv {

namespace {

void vibrate(int percentage) {
    if (GameplayManager* gm = GameplayManager::_instance()) gm->GamePlayVibrate(percentage);
}

}  // namespace

void DestroyOnCon::start() {
    UIHCSs = findObjectOfType<UIHandler>();
    music = findObjectOfType<Music>();
}

// Each test reads the tag afresh: the last life may end the play inside the first
// matching one, and what was touched is destroyed only after this frame's scripts.
void DestroyOnCon::onContact2D(Collider2D& other) {
    GameObject& touched = other.gameObject();
    if (touched.compareTag(Tags::Enemy)) {
        vibrate(60);
        UIHCSs->SubLife();
        music->DamagePlay();
        destroy(touched.handle());
    }
    if (touched.compareTag(Tags::Base)) {
        vibrate(60);
        UIHCSs->SubLife();
        music->DamagePlay();
    }
    if (touched.compareTag(Tags::EnemyBullet)) {
        vibrate(60);
        UIHCSs->SubLife();
        music->DamagePlay();
        destroy(touched.handle());
    }
    if (touched.compareTag(Tags::Coin1)) {
        vibrate(20);
        destroy(touched.handle());
        music->CoinPlay();
        UIHCSs->AddCoin();
    }
    if (touched.compareTag(Tags::Life)) {
        vibrate(20);
        destroy(touched.handle());
        music->LifePlay();
        UIHCSs->AddLife();
    }
}

}  // namespace zv
