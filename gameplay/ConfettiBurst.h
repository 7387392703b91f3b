#pragma once
// One directional burst of the level-completed celebration: paper pieces shoot out
// along the burst's own up axis, fall, spin and fade, and the burst removes itself.

#include <vector>

#include "combat/PlayField.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/script.h"
#include "platform/sprite.h"

namespace zv {

class ConfettiBurst : public Script {
  public:
    // A row of pictures of paper, one picked per piece.
    TextureId pieceSheets = 0;
    int sheetCount = 1;
    std::vector<Color> colours;  // one is picked per piece
    bool rainbow = false;        // pieces cycle through every hue
    int pieceCount = 50;
    float spreadDegrees = 28;
    // World units, so field units scaled: a burst reaches over most of the field.
    float minSpeed = fieldUnits(9), maxSpeed = fieldUnits(15);
    float gravity = fieldUnits(7);
    Vec2 minPieceSize{fieldUnits(0.3f), fieldUnits(0.2f)};
    Vec2 maxPieceSize{fieldUnits(0.45f), fieldUnits(0.3f)};
    float lifeTime = 1.8f;

    void start() override;
    void update() override;

  private:
    float age = 0;
};

}  // namespace zv
