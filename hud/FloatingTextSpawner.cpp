#include "hud/FloatingTextSpawner.h"

#include "hud/WorldAnchoredText.h"
#include "platform/ui.h"

namespace zv {

FloatingTextSpawner* FloatingTextSpawner::_instance() {
    return cachedInstance(_mainInstance);
}

void FloatingTextSpawner::Spawn(Vec3 worldPosition, const std::string& text, Color color) {
    Obj drifter = instantiate(floatingText, worldPosition);
    Obj label = drifter->child(0);
    label->text()->setText(text);
    label->text()->color = color;
    // Placed at once, so that its first frame is not drawn at the corner of the screen.
    label->getScript<WorldAnchoredText>()->follow();
}

}  // namespace zv
