#pragma once
// World sprites and the camera. The camera is orthographic: 5 world units from the
// centre of the screen to its top edge, in landscape.

#include <cstdint>
#include <string_view>

#include "platform/math.h"
#include "platform/pool.h"

namespace zv {

using TextureId = std::uint32_t;  // 0 = plain white

// A texture registered by name (the art made at start-up), or 0 when unknown.
TextureId textureNamed(std::string_view name);

class SpriteRenderer {
  public:
    ZV_POOLED
    TextureId texture = 0;
    Vec2 size{1, 1};  // world units at scale 1
    Color color;
    int sortingOrder = 0;
    bool enabled = true;
    // Frames of a flip-book: the texture shown advances every `frameTime` s.
    TextureId frames[4] = {0, 0, 0, 0};
    int frameCount = 0;
    float frameTime = 0.15f;
    // Cycles the hue over time (the random-colour skin).
    bool colourCycle = false;
    // One of a row of tiles: its edges land on whole screen pixels, so that neighbours meet
    // with neither a gap nor an overlap between them.
    bool tile = false;
    // Scenery (a backdrop, the hills): on a screen wider or taller than the play's 16:9 view
    // it reaches the screen's edges, continued by mirror images of itself where it ends.
    // Everything else is the play, drawn inside the view only, the same on every screen.
    bool scenery = false;
};

class Camera {
  public:
    float halfHeight = 5;
    Color background = Color::rgb(10, 12, 30);
    // Laid over the scenery beyond the play's view on a wider or taller screen, so that the
    // edge where the play ends reads as the field's own.
    Color beyondView = Color::rgb(4, 5, 18, 80);
};

}  // namespace zv
