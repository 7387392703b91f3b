/*
 * Runs looping music and one-shot effects through a single audio source, which start() fetches
 * before the first loop begins, so the other calls must come after it.
 */
#include "audio/Music.h"

#include "platform/scene.h"

namespace zv {

Music* Music::_instance() {
    return cachedInstance(_mainInstance);
}

void Music::start() {
    AudioListener::setPaused(false);
    audio = gameObject().audioSource();
    BackGroundPlay();
}

void Music::BackGroundPlay() {
    audio->setVolume(0.4f);
    audio->clip = backGroundSound;
    audio->loop = true;
    audio->play();
}

// Sets no volume, so the 0.4 from BackGroundPlay() carries over.
void Music::AfterGameOverPlay() {
    audio->clip = afterGameOverSound;
    audio->loop = true;
    audio->play();
}

void Music::GameOverPlay() {
    audio->playOneShot(gameOverSound);
}
void Music::CoinPlay() {
    audio->playOneShot(coinSound);
}
void Music::LifePlay() {
    audio->playOneShot(lifeSound);
}
void Music::DamagePlay() {
    audio->playOneShot(damageSound);
}
void Music::PlrPwrUpPlay() {
    audio->playOneShot(plrPwrUpSound);
}
void Music::BackGroundPause() {
    audio->stop();
}

}  // namespace zv
