// UI layout, pointer hit testing, scrolling, and the immediate-mode label.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

#include "engine/ui.h"

#include "engine/delivery.h"
#include "engine/engine.h"
#include "engine/world.h"

namespace zv {

namespace engine {

// Turns anchors, pivots and scroll offsets into canvas rectangles, and answers from them what is
// drawn over what and what a pointer touches. A placement starts from the parent's and is
// remembered on the element until one of its inputs changes. Hit tests walk the elements in
// drawing order and keep the last match, which is the top-most. The pointer joins the two: a press
// is resolved once, when it goes down, and then becomes either a click on release or a scroll
// drag.
UiPlacement UiLayout::place(const GameObject& g) {
    // Worked out again only when something it is worked out from changed: the element's
    // own rectangle, scale and rotation, its parent's placement or the parent's scroll.
    const RectTransform& rt = *g.rect();
    auto& memo = ObjAccess::placed(rt);
    decltype(memo.inputs) in{};
    static_assert(sizeof in == 3 * 8 + 6 * sizeof(Vec2) + sizeof(Quat) + 2 * 4,
                  "the inputs are compared byte by byte: they must have no padding");
    // Stands for both the screen and the safe area in the comparison below.
    in.screenVersion = viewport_.screenVersion();
    UiPlacement out;
    const Rect screen = viewport_.screenArea();
    Rect parentRect = screen;
    float parentRotation = 0;
    GameObject* parent = g.parent().get();
    if (parent && parent->rect()) {
        // The parent has to be placed before its version is read: if it was worked out afresh it
        // now has a new version, which in turn makes this element's memo stale.
        UiPlacement pp = place(*parent);
        in.parent = parent->rect();
        in.parentVersion = ObjAccess::placed(*parent->rect()).version;
        parentRect = pp.rect;
        parentRotation = pp.rotationDegrees;
        out.clipped = pp.clipped;
        out.clip = pp.clip;
        if (ScrollView* sv = parent->scrollView()) {
            out.clipped = true;
            // The nearest scroll view's rectangle replaces a clip inherited from further out.
            out.clip = pp.rect;
            // Being directly inside a scroll view is an input of its own, because a clipped
            // element is not moved to the safe area below. The value 2 marks the content, whose
            // offset counts as well.
            in.scrolled = 1;
            if (sv->content == g.handle()) {
                // With y up, a growing scroll lifts the content and brings its lower part into
                // view. Other children of the scroll view stay put.
                parentRect.y += sv->scroll;
                in.scrolled = 2;
                in.scroll = sv->scroll;
            }
        }
    }
    Vec3 scale = g.localScale();
    in.anchorMin = rt.anchorMin, in.anchorMax = rt.anchorMax, in.pivot = rt.pivot;
    in.anchoredPosition = rt.anchoredPosition, in.sizeDelta = rt.sizeDelta;
    in.scale = {scale.x, scale.y};
    in.rotation = g.localRotation();
    // Version 0 means never worked out. A comparison of bytes may tell 0 from -0, which costs a
    // recalculation but never gives a wrong result.
    if (memo.version != 0 && std::memcmp(&in, &memo.inputs, sizeof in) == 0) {
        out.rect = memo.rect;
        out.pivotPoint = memo.pivotPoint;
        out.rotationDegrees = memo.rotationDegrees;
        return out;  // the clip came from the parent as before
    }
    // What covers the screen reaches its edges (a backdrop, a screen's dimming cover); what
    // is placed at a point of it keeps to the safe area, clear of notches and rounded
    // corners, axis by axis.
    Rect anchorRect = parentRect;
    // Parent rectangles come out of float arithmetic, so an exact comparison could miss one that
    // covers the screen.
    auto near = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    if (!out.clipped && near(parentRect.x, screen.x) && near(parentRect.y, screen.y) &&
        near(parentRect.w, screen.w) && near(parentRect.h, screen.h)) {
        const Rect safe = viewport_.safeArea();
        // Equal anchors mean a point on this axis. If the safe area starts at x = 60, an element
        // anchored at 0 is measured from 60, while one stretched from 0 to 1 still spans the whole
        // screen.
        if (rt.anchorMin.x == rt.anchorMax.x) anchorRect.x = safe.x, anchorRect.w = safe.w;
        if (rt.anchorMin.y == rt.anchorMax.y) anchorRect.y = safe.y, anchorRect.h = safe.h;
    }
    Vec2 amin{anchorRect.x + anchorRect.w * rt.anchorMin.x,
              anchorRect.y + anchorRect.h * rt.anchorMin.y};
    Vec2 amax{anchorRect.x + anchorRect.w * rt.anchorMax.x,
              anchorRect.y + anchorRect.h * rt.anchorMax.y};
    // The size delta is added to the span between the anchors, so for a point anchor it is the
    // whole size. Stretched over 1920 with a delta of -100 and a scale of 0.5, the width is 910.
    Vec2 size{(amax.x - amin.x + rt.sizeDelta.x) * scale.x,
              (amax.y - amin.y + rt.sizeDelta.y) * scale.y};
    Vec2 pivotPoint{amin.x + (amax.x - amin.x) * rt.pivot.x + rt.anchoredPosition.x,
                    amin.y + (amax.y - amin.y) * rt.pivot.y + rt.anchoredPosition.y};
    out.pivotPoint = pivotPoint;
    // Puts the pivot of the scaled rectangle on the pivot point: a width of 200 with pivot 0.5 at
    // x = 960 starts at 860. The rectangle is the unrotated one; the angle is handed over
    // separately.
    out.rect = {pivotPoint.x - size.x * rt.pivot.x, pivotPoint.y - size.y * rt.pivot.y, size.x,
                size.y};
    out.rotationDegrees = parentRotation + g.localEulerAngles().z;
    memo.inputs = in;
    memo.rect = out.rect;
    memo.pivotPoint = out.pivotPoint;
    memo.rotationDegrees = out.rotationDegrees;
    // The counter is shared by the whole layout, so a version is not given out twice and children
    // can detect the change by comparing it.
    memo.version = ++lastVersion_;
    return out;
}

// Objects that do not come from a layout are left out of the trace.
void traceText(const GameObject& g, const std::string& text) {
    if (!g.fromLayout()) return;
    Engine::current().trace().event(
        "text", [&](JsonObject& o) { o.add("obj", g.name()).add("text", text); });
}

namespace {

// Relies on Overlay being the last layer; one added after it would not be visited.
constexpr int kLayers = static_cast<int>(CanvasLayer::Overlay) + 1;

// One layer's elements of a tree, in drawing order: the element, then its children by index.
// A child of another layer is skipped here and met again in its own layer's turn.
template <class F>
void visitUi(GameObject& g, CanvasLayer inherited, CanvasLayer layer, F& f) {
    // An inactive element hides its whole subtree.
    if (!ObjAccess::activeSelf(g)) return;
    const CanvasLayer own = g.rect()->layer.value_or(inherited);
    if (own == layer) f(g, own);
    // Goes down even when this element belongs to another layer, since a descendant may set the
    // layer being drawn.
    for (int i = 0; i < g.childCount(); ++i)
        if (GameObject* c = g.child(i).get(); c && c->rect()) visitUi(*c, own, layer, f);
}

// The clip is tested first and is not rotated with the element.
bool containsPoint(const UiPlacement& p, Vec2 at) {
    if (p.clipped && !p.clip.contains(at)) return false;
    if (std::fabs(p.rotationDegrees) < 0.01f) return p.rect.contains(at);
    // Undo the rotation about the pivot before testing the rectangle.
    float a = -p.rotationDegrees * 3.14159265f / 180.0f;
    Vec2 d = at - p.pivotPoint;
    // For an element turned by 90 degrees, a point 10 above the pivot is tested as one 10 to its
    // right.
    Vec2 r{d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};
    return p.rect.contains(p.pivotPoint + r);
}

}  // namespace

bool uiContains(const UiPlacement& p, Vec2 at) {
    return containsPoint(p, at);
}

bool uiCatchesPresses(const GameObject& g) {
    return g.button() || (g.image() && g.image()->enabled && g.image()->raycastTarget) ||
           g.scrollView();
}

// UI elements in drawing order: layer by layer, top-level elements in creation order.
template <class F>
void UiLayout::forEachWithLayer(const std::vector<GameObject*>& active, F f) {
    // The callback may start a walk of its own, which then uses the next list. Growing a deque at
    // its end leaves references to the lists in use valid.
    if (roots_.size() <= depth_) roots_.resize(depth_ + 1);
    std::vector<GameObject*>& roots = roots_[depth_];
    roots.clear();
    for (GameObject* g : active) {
        if (!g->rect()) continue;
        GameObject* p = g->parent().get();
        // An element under a parent without a rectangle counts as a top of its own, because
        // visitUi() does not pass through such parents.
        if (p && p->rect()) continue;
        roots.push_back(g);
    }
    depth_++;
    for (int layer = 0; layer < kLayers; ++layer)
        for (std::size_t i = 0; i < roots.size(); ++i)
            visitUi(*roots[i], CanvasLayer::Menus, static_cast<CanvasLayer>(layer), f);
    depth_--;
}

void UiLayout::visitInOrder(const std::vector<GameObject*>& active,
                            const std::function<void(GameObject&, CanvasLayer)>& f) {
    forEachWithLayer(active, f);
}

}  // namespace engine

engine::Pointer::Hit engine::Pointer::hitAt(Vec2 at) {
    Hit out;
    layout_.forEach(world_.activeObjects(), [&](GameObject& g) {
        if (!containsPoint(layout_.place(g), at)) return;
        bool catches = g.button() ||
                       (g.image() && g.image()->enabled && g.image()->raycastTarget) ||
                       g.scrollView();
        // Later elements are drawn above earlier ones, so overwriting leaves the top-most.
        if (catches) out.element = g.handle();
    });
    // The nearest button and scroll view are looked for upwards, so a press on an image inside a
    // button reaches the button, and a list can be dragged by the buttons in it.
    for (GameObject* g = out.element.get(); g; g = g->parent().get()) {
        if (!out.button && g->button()) out.button = g->handle();
        if (!out.scroll && g->scrollView()) out.scroll = g->handle();
    }
    // A disabled button is dropped without trying one further out, while the element stays and the
    // press still counts as being on the UI.
    if (GameObject* b = out.button.get(); b && !b->button()->interactable) out.button = {};
    return out;
}

Obj engine::Pointer::buttonAt(Vec2 canvas) {
    // Callers measure y downwards and the layout upwards: 100 from the top of a 1080 canvas is 980
    // here.
    return hitAt({canvas.x, kCanvasHeight - canvas.y}).button;
}

std::optional<Vec2> engine::Pointer::centreOf(Obj element) {
    GameObject* g = element.get();
    if (!g || !g->rect() || !g->activeInHierarchy()) return std::nullopt;
    Rect r = layout_.place(*g).rect;
    return Vec2{r.x + r.w / 2, kCanvasHeight - (r.y + r.h / 2)};
}

std::vector<Obj> engine::Pointer::tappableButtons() {
    std::vector<Obj> out;
    layout_.forEach(world_.activeObjects(), [&](GameObject& g) {
        if (g.button() && g.button()->interactable) out.push_back(g.handle());
    });
    // Keeps the buttons that a tap at their own centre would really reach, leaving out those
    // covered by something or scrolled out of their clip.
    std::erase_if(out, [&](Obj b) {
        std::optional<Vec2> at = centreOf(b);
        return !at || buttonAt(*at) != b;
    });
    return out;
}

void engine::Pointer::process(InputState& in) {
    // The events are taken out first, so any that a click handler queues wait for the next call.
    auto events = std::move(in.pointerEvents_);
    in.pointerEvents_.clear();
    for (auto& e : events) {
        Vec2 at{e.at.x, kCanvasHeight - e.at.y};
        if (e.kind == InputState::PointerEvent::Wheel) {
            Obj target;
            layout_.forEach(world_.activeObjects(), [&](GameObject& g) {
                // The wheel acts where the pointer was last seen, not at the position in its own
                // event.
                if (g.scrollView() && containsPoint(layout_.place(g), lastPointer))
                    target = g.handle();
            });
            if (GameObject* g = target.get()) {
                ScrollView& sv = *g->scrollView();
                sv.scroll = std::clamp(sv.scroll - e.wheel * 120.0f, 0.0f,
                                       sv.maxScroll(layout_.place(*g).rect.h));
            }
            continue;
        }
        if (e.kind != InputState::PointerEvent::Wheel) lastPointer = at;
        if (e.kind == InputState::PointerEvent::Down) {
            Hit hit = hitAt(at);
            pressedButton = hit.button;
            draggedScroll = hit.scroll;
            in.pointerHeld_ = true;
            in.pointerOnUI_ = static_cast<bool>(hit.element);
            pressAt = at;
            lastDrag_ = at.y;
            dragging = false;
        } else if (e.kind == InputState::PointerEvent::Move) {
            // Movement without a press has still updated the last position, which the wheel needs.
            if (!in.pointerHeld_) continue;
            if (GameObject* g = draggedScroll.get()) {
                // Up to 12 units of travel still count as a tap. Beyond that, over a scroll view,
                // the press turns into a drag and the button is let go for good.
                if (!dragging && std::fabs(at.y - pressAt.y) > 12) {
                    dragging = true;
                    pressedButton = {};
                }
                if (dragging) {
                    ScrollView& sv = *g->scrollView();
                    // Measured from the previous event, so the content does not jump when the drag
                    // begins: pressed at 500 and moved to 508, then 515, it scrolls by 7.
                    float dy = at.y - lastDrag_;
                    sv.scroll =
                        std::clamp(sv.scroll + dy, 0.0f, sv.maxScroll(layout_.place(*g).rect.h));
                }
            }
            lastDrag_ = at.y;
        } else if (e.kind == InputState::PointerEvent::Up) {
            // The press is copied and cleared before the handler runs, so the handler does not
            // find it still held.
            Obj button = pressedButton;
            pressedButton = {};
            draggedScroll = {};
            in.pointerHeld_ = false;
            in.pointerOnUI_ = false;
            GameObject* b = button.get();
            // The button may have been removed, hidden or disabled since the press, or the finger
            // may have slid off it.
            if (!dragging && b && b->activeInHierarchy() && b->button()->interactable &&
                containsPoint(layout_.place(*b), at)) {
                // A copy, so that the handler stays alive even if it destroys its own button.
                auto click = b->button()->onClick;
                Delivering d(button);
                if (click) click();
            }
            dragging = false;
        }
    }
}

void UIText::setText(std::string text) {
    // Setting the same text again leaves no trace event.
    if (text == text_) return;
    text_ = std::move(text);
    engine::traceText(*owner_, text_);
}

namespace GUI {
void label(Rect area, std::string_view text, const GUIStyle& style) {
    // The text is copied because the view may not outlive the call. Outside a collection of labels
    // it is dropped.
    engine::Engine::current().guiLabels().add({area, std::string(text), style});
}
}  // namespace GUI

namespace Screen {
int width() {
    return engine::Engine::current().screenWidth();
}
int height() {
    return engine::Engine::current().screenHeight();
}
}  // namespace Screen

}  // namespace zv
