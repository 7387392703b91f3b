#include "hud/FloatingText.h"

#include "combat/PlayField.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/tween.h"

namespace zv {

// Sideways by a whole number of field units from -3 to 2, a little up; with the default
// life time the object goes as its drift ends.
void FloatingText::start() {
    // Made once: a kill's drift allocates nothing.
    thread_local TweenParams drift = {{"x", 0.0f},
                                      {"y", fieldUnits(0.5f)},
                                      {"z", fieldUnits(25)},
                                      {"easeType", "easeOutBack"},
                                      {"loopType", "none"},
                                      {"delay", 0},
                                      {"time", 1}};
    drift[0].second = fieldUnits(float(Random::between(-3, 2)));
    Tween::moveBy(object(), drift);
    destroy(object(), destroyDelay);
}

}  // namespace zv
