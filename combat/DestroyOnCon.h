#pragma once
// The dragon's contacts: harm from aliens, their bullets and the base; coins and lives collected.

#include "platform/physics2d.h"
#include "platform/script.h"

namespace zv {

class UIHandler;
class Music;

class DestroyOnCon : public Script {
  public:
    Ref<UIHandler> UIHCSs;
    Ref<Music> music;

    void start() override;
    void onContact2D(Collider2D& other) override;
};

}  // namespace zv
