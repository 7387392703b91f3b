#pragma once
// Dragon skins: one palette per skin for the same dragon grid.

#include "assets/palette_art.h"

namespace zv::assets {

// Keys the dragon grid uses: B body, S body shade, H body highlight, C belly, W wing membrane,
// V wing bones, R horns and claws, E eye white, P pupil, o outline.
Palette dragonPalette(int skin);
// Light greys with a dark outline, for the engine to tint with a cycling hue.
Palette rainbowDragonPalette();

}  // namespace zv::assets
