/*
 * Gives each sound a function of its own, so that callers need not know clip names. They all go
 * through playOnce(), which holds the shared settings, so a change there affects every sound here.
 * The names are plain text that the compiler cannot check against the sound manager's clips.
 */
#include "audio/SoundsAndSfxHandler.h"

#include <cfloat>

#include "platform/sound_manager.h"

namespace zv::SoundsAndSfxHandler {

namespace {
// Not looping, no delay, the package's own volume and pitch, at the origin, no end
// callback and no ducking of other sounds.
void playOnce(const char* clip) {
    // FLT_MAX marks volume and pitch as not given; an ordinary number would override every clip's
    // own setting.
    SoundManager::play(clip, false, 0, FLT_MAX, FLT_MAX, {0, 0, 0}, {}, 0, 1);
}
}  // namespace

void ButtonClickSFXPlay() {
    playOnce("ButtonClick");
}
void CloseBtnSFXPlay() {
    playOnce("CloseBtn");
}
void ConfettiExplosionSFXPlay() {
    playOnce("ConfettiExplosion");
}
void SkinUnlockSFXPlay() {
    playOnce("SkinUnlock");
}
void ExplotionLiteSFXPlay() {
    playOnce("ExplotionLite");
}
void CoinCollectSFXPlay() {
    playOnce("CoinCollect");
}
void PlayerInitSFXPlay() {
    playOnce("PlayerInit");
}
void NotEnoughCoinsSFXPlay() {
    playOnce("NotEnoughCoins");
}
void PlayerCollectSFXPlay() {
    playOnce("PlayerCollect");
}
void BallPopSFXPlay() {
    playOnce("BallPop");
}
void BallDieSFXPlay() {
    playOnce("BallDie");
}
void LevelCompleteSFXPlay() {
    playOnce("LevelComplete");
}
// From here on the clip names are lower case with underscores.
void BombExplosionBigSFXPlay() {
    playOnce("bomb_explosion_big");
}
void BombExplosionSmallSFXPlay() {
    playOnce("bomb_explotion_small");
}
void JabaihitSFXPlay() {
    playOnce("jab_ai_hit");
}
void PuckReleaseSFXPlay() {
    playOnce("puck_release");
}
void CoinCollectThinSFXPlay() {
    playOnce("coin_collect_thin");
}
void CoinCollectNormalSFXPlay() {
    playOnce("coin_collect_normal");
}
void LevelBlockCompleteSFXPlay() {
    playOnce("level_block_completed");
}

}  // namespace zv::SoundsAndSfxHandler
