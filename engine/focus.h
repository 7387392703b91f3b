#pragma once
// Keyboard and controller focus over the buttons a pointer could reach, drawn as a ring.

#include <string_view>
#include <vector>

#include "engine/draw_list.h"
#include "engine/engine.h"
#include "platform/scene.h"

namespace zv::engine {

class Pointer;
class UiLayout;
class World;

// Also the presses that come without a pointer: by name, and the back and pause buttons.
class Focus {
  public:
    Focus(World& world, UiLayout& ui, Pointer& pointer)
        : world_(world), ui_(ui), pointer_(pointer) {}
    Focus(const Focus&) = delete;
    Focus& operator=(const Focus&) = delete;

    // As Engine::press, pressBack, pressPause, togglePause and focusTargetsShowing say.
    Engine::Press pressNamed(std::string_view objectName);
    bool pressBack();
    bool pressPause();
    bool togglePause();
    bool targetsShowing();
    // The focus a frame shows among the `active` objects, or null.
    GameObject* current(const std::vector<GameObject*>& active);
    // Moves the focus (or shows it on the first button); false when no button can take it.
    bool move(const std::vector<GameObject*>& active, Engine::FocusMove move);
    // Presses the focused button; false when the focus is not showing.
    bool press(const std::vector<GameObject*>& active);
    void hide() {
        focused = {};
        refocusAfterPress = false;
        pressed = {};
    }
    // Appends the ring around the focus, if one is showing; it pulses on `unscaledTime`.
    void draw(const std::vector<GameObject*>& active, double unscaledTime, DrawList& out);

  private:
    // The focused button if it can still take the focus, else the opener of the panel that
    // closed under it; null when neither.
    GameObject* resolve(const std::vector<GameObject*>& active);
    // The button to put the focus back on when the panel it opened has closed, if any.
    GameObject* openerOfClosedPanel(const std::vector<GameObject*>& active);
    // Notes the panel that the last press opened, with the button that opened it.
    void notePanelOpened(const std::vector<GameObject*>& active);

    World& world_;
    UiLayout& ui_;
    Pointer& pointer_;
    struct Opened {
        Obj panel, opener;
    };
    Obj focused;
    bool refocusAfterPress = false;
    Vec2 pressedAt;  // the centre of the button the focus last pressed
    Obj pressed;     // that button, until the panel its press opened (if any) is noted
    Obj panelBeforePress;
    std::vector<Opened> opened;  // panels opened by a focus press, innermost last
};

}  // namespace zv::engine
