#pragma once
// The UI as the engine places it: rectangles on the canvas, drawing order, hit tests, the
// pointer's press and drag, and the immediate-mode labels of a frame.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/viewport.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace zv::engine {

class InputState;
class World;

// The rectangle of a UI object in canvas units (origin bottom left, y up), with the clip
// rectangle of an enclosing scroll view when there is one.
struct UiPlacement {
    Rect rect;
    Vec2 pivotPoint;
    float rotationDegrees = 0;
    bool clipped = false;
    Rect clip;
};
// Where the UI elements of one engine stand on its viewport, and in what order they are drawn.
class UiLayout {
  public:
    explicit UiLayout(const Viewport& viewport) : viewport_(viewport) {}
    UiLayout(const UiLayout&) = delete;
    UiLayout& operator=(const UiLayout&) = delete;

    UiPlacement place(const GameObject& g);
    // Active UI elements in drawing order (the last one drawn is the top-most), with the
    // layer each is drawn in.
    void visitInOrder(const std::vector<GameObject*>& active,
                      const std::function<void(GameObject&, CanvasLayer)>& f);

  private:
    friend class Pointer;
    template <class F>
    void forEachWithLayer(const std::vector<GameObject*>& active, F f);
    template <class F>
    void forEach(const std::vector<GameObject*>& active, F f) {
        forEachWithLayer(active, [&](GameObject& g, CanvasLayer) { f(g); });
    }

    const Viewport& viewport_;
    // The latest version given to a placement worked out afresh.
    std::uint64_t lastVersion_ = 0;
    // The tops of the shown UI trees, kept from walk to walk; a nested walk gets its own.
    std::deque<std::vector<GameObject*>> roots_;  // stable references
    std::size_t depth_ = 0;
};
// Where `g` stands on the viewport of the engine of the moment.
UiPlacement placeUi(const GameObject& g);
void traceText(const GameObject& g, const std::string& text);
// Whether `at` (canvas units, y up) lies on the placed element, inside its clip.
bool uiContains(const UiPlacement& p, Vec2 at);
// Whether a press on the element stops there (a button, a press-catching image, a scroll view).
bool uiCatchesPresses(const GameObject& g);

// The pointer's press, drag and wheel over the UI.
class Pointer {
  public:
    Pointer(const World& world, UiLayout& layout) : world_(world), layout_(layout) {}
    // What a finger at `at` (canvas units, y up) lands on: the top-most element that catches
    // it, the interactable button it would press and the scroll view it would drag.
    struct Hit {
        Obj element, button, scroll;
    };
    Hit hitAt(Vec2 at);
    // As Engine::buttonAt, centreOf and tappableButtons say (reference canvas pixels, y down).
    Obj buttonAt(Vec2 canvas);
    std::optional<Vec2> centreOf(Obj element);
    std::vector<Obj> tappableButtons();
    // Takes the frame's pointer events: a press that lands on an interactable button calls
    // it, a drag or the wheel over a scroll view scrolls it.
    void process(InputState& in);

  private:
    const World& world_;
    UiLayout& layout_;
    Obj pressedButton;
    Obj draggedScroll;
    Vec2 pressAt, lastPointer;
    bool dragging = false;
    float lastDrag_ = 0;
};

struct GuiLabel {
    Rect area;
    std::string text;
    GUIStyle style;
};

// Where the labels of the scripts' GUI calls go while they are being asked for.
class GuiLabels {
  public:
    void collectInto(std::vector<GuiLabel>* labels) { labels_ = labels; }
    void add(GuiLabel label) {
        if (labels_) labels_->push_back(std::move(label));
    }

  private:
    std::vector<GuiLabel>* labels_ = nullptr;
};

}  // namespace zv::engine
