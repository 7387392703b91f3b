/*
 * A 3D contact with a levelend object completes the level once; the static flag outlives the
 * scene, so start() clears it for the next load.
 */
#include "combat/UserControler.h"

#include "combat/Tags.h"
#include "gameplay/GameplayManager.h"

namespace zv {

UserControler* UserControler::_instance() {
    return cachedInstance(_mainInstance);
}

void UserControler::start() {
    isLevelFinish = false;
}

void UserControler::onContact3D(Collider3D& other) {
    if (other.gameObject().compareTag(Tags::levelend) && !isLevelFinish) {
        GameplayManager::_instance()->LevelCompletedFunc();
        isLevelFinish = true;
    }
}

}  // namespace zv
