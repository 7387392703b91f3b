#include "audio/MainMenuMusic.h"

#include "platform/scene.h"

namespace zv {

// Arriving at the menu clears a listener pause left by the mute controls.
void MainMenuMusic::start() {
    AudioListener::setPaused(false);
    audio = gameObject().audioSource();
    MainMenuPlay();
}

void MainMenuMusic::MainMenuPlay() {
    audio->clip = menuSound;
    audio->loop = true;
    audio->play();
}

}  // namespace zv
