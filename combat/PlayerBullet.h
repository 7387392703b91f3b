#pragma once
// The dragon's bullet: kills an alien for a point, or shoots down an alien bullet.

#include "platform/physics2d.h"
#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

class UIHandler;

class PlayerBullet : public Script {
  public:
    Ref<UIHandler> handdler;
    TemplateRef blast;
    TemplateRef deathPartical;

    void start() override;
    void onContact2D(Collider2D& other) override;
};

}  // namespace zv
