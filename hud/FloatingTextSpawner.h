#pragma once
// Puts a drifting text such as "+1" where something happened in the play field.

#include <string>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

class FloatingTextSpawner : public Script {
  public:
    static FloatingTextSpawner* _instance();

    // A world object carrying FloatingText, whose first child is its UI label.
    TemplateRef floatingText;

    void Spawn(Vec3 worldPosition, const std::string& text, Color color);

  private:
    static inline Ref<FloatingTextSpawner> _mainInstance;
};

}  // namespace zv
