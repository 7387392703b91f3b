/*
 * Flies the dragon and fires for it. Each update first puts it back inside its box, then moves it
 * while the level is unfinished. A power-up contact sets a flag, which PlayerFire reads at the
 * next shot to pick the volley. start launches AutoFireFunc, which repeats PlayerFire until
 * canPlayerFire goes false, as GameOver makes it.
 */
#include "combat/PlayerController.h"

#include <algorithm>

#include "audio/Music.h"
#include "combat/LeftEnemySpawn.h"
#include "combat/Mover.h"
#include "combat/PlayField.h"
#include "combat/Tags.h"
#include "gameplay/GameplayManager.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/time.h"
#include "state/StaticChecks.h"

namespace zv {

PlayerController* PlayerController::_instance() {
    return cachedInstance(_mainInstance);
}

void PlayerController::start() {
    plrBltPwr = true;
    plrBltPwr1 = plrBltPwr2 = plrBltPwr3 = false;
    plrBltPwrCount = 0;
    if (gameOverChart) gameOverChart->setActive(false);
    GameCS = findObjectOfType<GameplayManager>();
    music = findObjectOfType<Music>();
    leftESCS = findObjectOfType<LeftEnemySpawn>();
    startRoutine(AutoFireFunc());
}

void PlayerController::update() {
    // The box holds the dragon itself: bulletPosition is a direct child of it.
    Vec3 p = bulletPosition->parent()->position();
    p.x = std::clamp(p.x, fieldUnits(-6), fieldUnits(5));
    p.y = std::clamp(p.y, fieldUnits(-4), fieldUnits(4));
    gameObject().setPosition(p);

    if (!StaticChecks::isLevelFinish)
        gameObject().translate({0, movingDownSpeed * Time::deltaTime(), 0});
    // Rising is added to the sinking above, not put in its place, so during a touch the dragon
    // moves at movingDownSpeed + jumpSpeed units a second.
    if (Input::touchCount() >= 1 && !StaticChecks::isLevelFinish) PlayerFly();
}

void PlayerController::onContact2D(Collider2D& other) {
    if (!other.gameObject().compareTag(Tags::PowerBullet)) return;
    if (music) music->PlrPwrUpPlay();
    // The count before this pick-up chooses the flag: 0 sets plrBltPwr1, 1 sets plrBltPwr2, 2 sets
    // plrBltPwr3. From 3 on plrBltPwr1 is set again, but the five-bullet branch of PlayerFire wins
    // and clears it.
    std::int32_t old = plrBltPwrCount++;
    if (old == 1)
        plrBltPwr2 = true;
    else if (old == 2)
        plrBltPwr3 = true;
    else
        plrBltPwr1 = true;
    destroy(other.gameObject().handle());
}

void PlayerController::PlayerFire() {
    std::vector<Obj>& bullets = volleyBullets;
    volley.clear();
    bullets.clear();
    // Tested from the strongest down, since a new flag is set while an older one may still stand.
    // Both upper flags give the same five bullets.
    if (plrBltPwr3 || plrBltPwr2) {
        volley = {{bulletPosition, 1, 0.1f},
                  {bulletPosition1, 3, 0.1f},
                  {bulletPosition2, 0, 0.1f},
                  {bulletPosition3, -1, 0},
                  {bulletPosition3, -3, 0}};
        plrBltPwr = plrBltPwr1 = false;
        if (plrBltPwr3) plrBltPwr2 = false;
    } else if (plrBltPwr1) {
        volley = {
            {bulletPosition, 1, 0.1f}, {bulletPosition1, 0, 0.1f}, {bulletPosition2, -1, 0.1f}};
        plrBltPwr = false;
    } else if (plrBltPwr) {
        instantiate(bullet, bulletPosition->position(), bulletPosition->rotation());
        return;
    } else {
        return;
    }

    // All bullets first, then their steps, then their volumes, as the volley has always done.
    const Quat aim = bulletPosition->rotation();
    // Bullet i belongs to shot i; the two loops below rely on that order.
    for (const Shot& s : volley) bullets.push_back(instantiate(bullet, s.muzzle->position(), aim));
    for (std::size_t i = 0; i < bullets.size(); ++i)
        if (Mover* m = bullets[i]->getScript<Mover>()) m->moveYSpeed = volley[i].moveYSpeed;
    for (std::size_t i = 0; i < bullets.size(); ++i)
        if (AudioSource* a = bullets[i]->audioSource()) a->setVolume(volley[i].volume);
}

void PlayerController::PlayerFly() {
    gameObject().translate({0, jumpSpeed * Time::deltaTime(), 0});
}

void PlayerController::GameOver() {
    if (music) {
        music->BackGroundPause();
        music->GameOverPlay();
    }
    if (GameCS) GameCS->isGameOver = true;
    if (leftESCS) leftESCS->isGameOverLeftEnemy = true;
    canPlayerFire = false;
}

Routine PlayerController::AutoFireFunc() {
    // Read once per shot: clearing the flag ends the routine, and setting it again later does not
    // bring this one back.
    while (canPlayerFire) {
        PlayerFire();
        co_await wait(playerAutoFireSpeed);
    }
    co_await nextFrame();
}

}  // namespace zv
