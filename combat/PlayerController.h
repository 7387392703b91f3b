#pragma once
// The player's dragon: kept in its box, sinking, rising on touch, firing on its own
// in one of three patterns that power-ups unlock.

#include <cstdint>
#include <vector>

#include "platform/physics2d.h"
#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

class GameplayManager;
class LeftEnemySpawn;
class Music;

class PlayerController : public Script {
  public:
    static PlayerController* _instance();

    Obj gameOverChart;
    float jumpSpeed = 1;
    float movingDownSpeed = 1;
    TemplateRef bullet;
    Obj bulletPosition, bulletPosition1, bulletPosition2, bulletPosition3;
    Ref<GameplayManager> GameCS;
    Ref<LeftEnemySpawn> leftESCS;
    Ref<Music> music;
    bool canPlayerFire = false;
    static inline float playerAutoFireSpeed = 0.1f;

    void start() override;
    void update() override;
    void onContact2D(Collider2D& other) override;

    void PlayerFire();
    void PlayerFly();
    void GameOver();
    Routine AutoFireFunc();

    std::int32_t powerUpCount() const { return plrBltPwrCount; }

  private:
    static inline Ref<PlayerController> _mainInstance;
    bool plrBltPwr = false, plrBltPwr1 = false, plrBltPwr2 = false, plrBltPwr3 = false;
    std::int32_t plrBltPwrCount = 0;
    // One bullet of a volley: where it leaves, its per-frame vertical step and its shot's volume.
    struct Shot {
        Obj muzzle;
        float moveYSpeed;
        float volume;
    };
    // A volley's shots and bullets, kept from volley to volley so that firing allocates nothing.
    std::vector<Shot> volley;
    std::vector<Obj> volleyBullets;
};

}  // namespace zv
