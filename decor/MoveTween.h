#pragma once
// Hands its object a move-add tween that names no displacement, so it stays put.

#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

class MoveTween : public Script {
  public:
    void start() override;
};

}  // namespace zv
