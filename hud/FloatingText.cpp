#include "hud/FloatingText.h"

#include "combat/PlayField.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/tween.h"

namespace zv {

// Sideways by a whole number of field units from -3 to 2, a little up; with the default
// life time the object goes as its drift ends.
void FloatingText::start() {
    // In the package's own list: a kill's drift allocates nothing.
    TweenParams& drift = Tween::reusedParams();
    drift.assign({{"x", fieldUnits(float(Random::between(-3, 2)))},
                  {"y", fieldUnits(0.5f)},
                  {"z", fieldUnits(25)},
                  {"easeType", "easeOutBack"},
                  {"loopType", "none"},
                  {"delay", 0},
                  {"time", 1}});
    Tween::moveBy(object(), drift);
    destroy(object(), destroyDelay);
}

}  // namespace zv
