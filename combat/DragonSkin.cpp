/*
 * Loads the two flap textures of the selected skin each time the object is enabled and shows the
 * first at once.
 */
#include "combat/DragonSkin.h"

#include <string>

#include "platform/scene.h"
#include "platform/sprite.h"
#include "state/StaticChecks.h"

namespace zv {

namespace {

constexpr int kSkins = 15;

}  // namespace

void DragonSkin::onEnable() {
    SpriteRenderer* sprite = gameObject().sprite();
    if (!sprite) return;
    const bool rainbow = StaticChecks::isRandomColorsSkinSelected == 1;
    int skin = StaticChecks::currentSelectedSkin;
    // An index outside 0 to 14 falls back to skin 0: 15 gives dragon_0_0 and dragon_0_1.
    if (skin < 0 || skin >= kSkins) skin = 0;
    const std::string base = rainbow ? "dragon_rainbow_" : "dragon_" + std::to_string(skin) + "_";
    sprite->frames[0] = textureNamed(base + "0");
    sprite->frames[1] = textureNamed(base + "1");
    sprite->frameCount = 2;
    sprite->texture = sprite->frames[0];
    sprite->colourCycle = rainbow;
}

}  // namespace zv
