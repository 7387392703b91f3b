#pragma once
// The gameplay scene's music and its handful of gameplay one-shots, on one source.

#include "platform/audio.h"
#include "platform/script.h"

namespace zv {

class Music : public Script {
  public:
    static Music* _instance();

    ClipId plrPwrUpSound = 0;
    ClipId afterGameOverSound = 0;
    ClipId coinSound = 0;
    ClipId gameOverSound = 0;
    ClipId backGroundSound = 0;
    ClipId damageSound = 0;
    ClipId lifeSound = 0;
    AudioSource* audio = nullptr;

    void start() override;

    void BackGroundPlay();
    void AfterGameOverPlay();
    void GameOverPlay();
    void CoinPlay();
    void LifePlay();
    void DamagePlay();
    void PlrPwrUpPlay();
    void BackGroundPause();

  private:
    static inline Ref<Music> _mainInstance;
};

}  // namespace zv
