/*
 * Moves a touching box panel to the right by a distance taken from its own collider width.
 */
#include "combat/BGLooper.h"

#include "platform/log.h"

namespace zv {

void BGLooper::onContact2D(Collider2D& other) {
    if (other.shape() != Shape2D::Box) {
        Debug::log("BGLooper: only box-shaped panels can loop; '" + other.gameObject().name() +
                   "' is left where it is");
        return;
    }
    float w = static_cast<BoxCollider2D&>(other).size.x;
    GameObject& panel = other.gameObject();
    Vec3 p = panel.position();
    // The jump falls short of the full row by w / numBGPanels: 10 panels of width 20 give 200 - 2
    // = 198.
    p.x += w * float(numBGPanels) - w / float(numBGPanels);
    panel.setPosition(p);
}

}  // namespace zv
