#pragma once
// Keyboard and controller focus over the buttons a pointer could reach, drawn as a ring.

#include <vector>

#include "engine/draw_list.h"
#include "engine/engine.h"
#include "platform/scene.h"

namespace zv::engine {

class Focus {
  public:
    // The focus a frame shows among the `active` objects, or null.
    GameObject* current(const std::vector<GameObject*>& active);
    // Moves the focus (or shows it on the first button); false when no button can take it.
    bool move(const std::vector<GameObject*>& active, Engine::FocusMove move);
    // Presses the focused button; false when the focus is not showing.
    bool press(const std::vector<GameObject*>& active);
    void hide() {
        focused = {};
        refocusAfterPress = false;
    }
    // Appends the ring around the focus, if one is showing; it pulses on `unscaledTime`.
    void draw(const std::vector<GameObject*>& active, double unscaledTime, DrawList& out);

  private:
    Obj focused;
    bool refocusAfterPress = false;
    Vec2 pressedAt;  // the centre of the button the focus last pressed
};

}  // namespace zv::engine
