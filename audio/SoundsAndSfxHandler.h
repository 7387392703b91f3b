#pragma once
// Interface and effect sounds, each a named clip of the sound manager played once.

namespace zv::SoundsAndSfxHandler {

void ButtonClickSFXPlay();
void CloseBtnSFXPlay();
void ConfettiExplosionSFXPlay();
void SkinUnlockSFXPlay();
void ExplotionLiteSFXPlay();
void CoinCollectSFXPlay();
void PlayerInitSFXPlay();
void NotEnoughCoinsSFXPlay();
void PlayerCollectSFXPlay();
void BallPopSFXPlay();
void BallDieSFXPlay();
void LevelCompleteSFXPlay();
void BombExplosionBigSFXPlay();
void BombExplosionSmallSFXPlay();
void JabaihitSFXPlay();
void PuckReleaseSFXPlay();
void CoinCollectThinSFXPlay();
void CoinCollectNormalSFXPlay();
void LevelBlockCompleteSFXPlay();

}  // namespace zv::SoundsAndSfxHandler
