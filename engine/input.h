#pragma once
// What the backend tells the engine about input before each frame.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace zv::engine {

class InputState {
  public:
    void setTouchCount(int count) { touches_ = count; }
    int touchCount() const { return touches_; }
    // Whether the player has a touch screen or a mouse and keyboard in hand (the backend
    // says so as the input arrives).
    void setTouchInput(bool touch) { touchInput_ = touch; }
    bool touchInput() const { return touchInput_; }
    void keyDown(std::string name);
    bool wentDown(std::string_view name) const;
    // Pointer events in canvas pixels (origin top left, y down). A press that lands on
    // an interactable button calls it; a drag or the wheel over a scroll view scrolls it.
    void pointerDown(Vec2 canvas);
    void pointerMove(Vec2 canvas);
    void pointerUp(Vec2 canvas);
    void wheel(float notches);  // positive (wheel turned away) scrolls toward the top
    bool pointerHeld() const { return pointerHeld_; }
    // Whether the pointer press that is held began on a UI element (a button or a
    // scroll view); such a press is not a touch on the play field.
    bool pointerOnUI() const { return pointerOnUI_; }

    // The keys that went down since the last frame become this frame's.
    void beginFrame();
    const std::vector<std::string>& keysThisFrame() const { return keysThisFrame_; }

  private:
    friend class Pointer;
    int touches_ = 0;
    bool touchInput_ = true;
    std::vector<std::string> keysThisFrame_;
    std::vector<std::string> keysPending_;
    struct PointerEvent {
        enum Kind { Down, Move, Up, Wheel } kind;
        Vec2 at;
        float wheel = 0;
    };
    std::vector<PointerEvent> pointerEvents_;
    bool pointerHeld_ = false;
    bool pointerOnUI_ = false;
};

}  // namespace zv::engine
