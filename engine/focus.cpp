// Buttons without a pointer: a press by name, the back and pause buttons, and a focus that
// the keyboard and a controller move between the buttons a pointer could reach, drawn as a ring.

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/internal.h"

namespace zv::engine {

namespace {

Vec2 centre(const Rect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

bool hasAncestor(GameObject* g, const GameObject& ancestor) {
    for (; g; g = g->parent().get())
        if (g == &ancestor) return true;
    return false;
}

// The UI as a press meets it, placed once: elements that catch presses, in drawing order.
class PressLayers {
  public:
    explicit PressLayers(const std::vector<GameObject*>& active) {
        visitUiInOrder(active, [&](GameObject& g, CanvasLayer) {
            if (uiCatchesPresses(g)) layers_.push_back({&g, placeUi(g)});
        });
    }
    // What a press at `at` lands on: the top-most element there.
    GameObject* hit(Vec2 at) const {
        for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
            if (uiContains(it->placement, at)) return it->object;
        return nullptr;
    }

  private:
    struct Layer {
        GameObject* object;
        UiPlacement placement;
    };
    std::vector<Layer> layers_;
};

// A press at the centre of `target` would land on it (or on one of its own parts). A
// button inside a scroll view counts when the view itself is reachable: the focus
// scrolls it into sight.
bool reachable(const PressLayers& layers, GameObject& target) {
    GameObject* probe = &target;
    for (GameObject* g = target.parent().get(); g; g = g->parent().get())
        if (g->scrollView()) probe = g;
    const UiPlacement p = placeUi(*probe);
    Vec2 at = centre(p.rect);
    if (p.clipped)
        at = {std::clamp(at.x, p.clip.x, p.clip.x + p.clip.w),
              std::clamp(at.y, p.clip.y, p.clip.y + p.clip.h)};
    return hasAncestor(layers.hit(at), *probe);
}

bool reachable(const std::vector<GameObject*>& active, GameObject& target) {
    return reachable(PressLayers(active), target);
}

bool pressable(GameObject& g) {
    UIButton* b = g.button();
    return b && b->interactable && b->onClick && g.activeInHierarchy();
}

// Reachable buttons that pass `keep`, in drawing order.
template <class Keep>
std::vector<GameObject*> reachableButtons(const std::vector<GameObject*>& active, Keep keep) {
    std::vector<GameObject*> out;
    visitUiInOrder(active, [&](GameObject& g, CanvasLayer) {
        if (g.activeInHierarchy() && pressable(g) && keep(*g.button())) out.push_back(&g);
    });
    const PressLayers layers(active);
    std::erase_if(out, [&](GameObject* g) { return !reachable(layers, *g); });
    return out;
}

// The panel a button sits on: the outermost element around it that catches presses (a
// screen's cover, a panel's backing; not the pieces inside it, as a level's tile).
GameObject* panelOf(GameObject& button) {
    GameObject* panel = nullptr;
    for (GameObject* p = button.parent().get(); p; p = p->parent().get())
        if (p->image() && p->image()->enabled && p->image()->raycastTarget) panel = p;
    return panel;
}

// The buttons the focus moves over: those of the top-most panel when one is up (a settings
// panel over the menu, say), with the back buttons that close it; else every reachable one.
std::vector<GameObject*> focusTargets(const std::vector<GameObject*>& active) {
    std::vector<GameObject*> targets =
        reachableButtons(active, [](const UIButton& b) { return b.focusable; });
    std::unordered_map<const GameObject*, int> drawn;
    visitUiInOrder(active, [&](GameObject& g, CanvasLayer) {
        drawn.emplace(&g, static_cast<int>(drawn.size()));
    });
    GameObject* top = nullptr;
    for (GameObject* b : targets)
        if (GameObject* panel = panelOf(*b); panel && (!top || drawn[panel] > drawn[top]))
            top = panel;
    if (top)
        std::erase_if(targets, [&](GameObject* b) {
            return !hasAncestor(b, *top) && !b->button()->backButton;
        });
    return targets;
}

// Reading order: rows from the top, each from the left (rows a little apart count as one).
// The buttons of a scroll view come together where the view stands, in their own order.
void sortForReading(std::vector<GameObject*>& buttons) {
    auto key = [](GameObject* g) {
        GameObject* group = g;
        for (GameObject* p = g->parent().get(); p; p = p->parent().get())
            if (p->scrollView()) group = p;
        const Vec2 at = centre(placeUi(*group).rect), own = centre(placeUi(*g).rect);
        return std::make_tuple(-std::round(at.y / 40), at.x, -std::round(own.y / 40), own.x);
    };
    std::stable_sort(buttons.begin(), buttons.end(),
                     [&](GameObject* a, GameObject* b) { return key(a) < key(b); });
}

// Keeps a focused button inside a scroll view in sight.
void scrollIntoView(GameObject& g) {
    for (GameObject* v = g.parent().get(); v; v = v->parent().get()) {
        ScrollView* sv = v->scrollView();
        if (!sv) continue;
        // The ring around the button shows whole too.
        constexpr float kMargin = 24;
        const Rect view = placeUi(*v).rect, b = placeUi(g).rect;
        const Rect r{b.x, b.y - kMargin, b.w, b.h + 2 * kMargin};
        float shift = 0;  // how far the content must move up (positive) or down
        if (r.y < view.y) shift = view.y - r.y;
        if (r.y + r.h > view.y + view.h) shift = (view.y + view.h) - (r.y + r.h);
        sv->scroll = std::clamp(sv->scroll + shift, 0.0f, sv->maxScroll(view.h));
        return;
    }
}

// The nearest button in the direction, favouring those straight ahead.
GameObject* neighbour(const std::vector<GameObject*>& targets, GameObject& from, Vec2 direction) {
    const Vec2 origin = centre(placeUi(from).rect);
    GameObject* best = nullptr;
    float bestScore = 0;
    for (GameObject* g : targets) {
        if (g == &from) continue;
        const Vec2 d = centre(placeUi(*g).rect) - origin;
        const float along = d.x * direction.x + d.y * direction.y;
        if (along < 1) continue;
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        const float score = along + 2 * across;
        if (!best || score < bestScore) best = g, bestScore = score;
    }
    return best;
}

// Canvas units (y up) to pixels (y down), as the UI is drawn.
Rect toPixels(Rect r) {
    return {r.x, kCanvasHeight - (r.y + r.h), r.w, r.h};
}

// A ring `gap` pixels around the element, inside the scroll view's clip when it lies in one.
void addRing(DrawList& out, const UiPlacement& at, float gap, float thickness, Color c) {
    Rect px = toPixels(at.rect);
    px = {px.x - gap, px.y - gap, px.w + 2 * gap, px.h + 2 * gap};
    const Rect sides[4] = {{px.x - thickness, px.y - thickness, px.w + 2 * thickness, thickness},
                           {px.x - thickness, px.y + px.h, px.w + 2 * thickness, thickness},
                           {px.x - thickness, px.y, thickness, px.h},
                           {px.x + px.w, px.y, thickness, px.h}};
    DrawCommand cmd;
    cmd.texture = 0;
    cmd.firstVertex = static_cast<int>(out.vertices.size());
    cmd.clipped = at.clipped;
    if (at.clipped) cmd.clip = toPixels(at.clip);
    for (const Rect& s : sides) {
        const Vec2 p[4] = {{s.x, s.y}, {s.x + s.w, s.y}, {s.x + s.w, s.y + s.h}, {s.x, s.y + s.h}};
        for (int i : {0, 1, 2, 0, 2, 3}) out.vertices.push_back({p[i].x, p[i].y, 0, 0, c});
        cmd.vertexCount += 6;
    }
    out.commands.push_back(cmd);
}

}  // namespace

// The focus a frame shows: the focused button while a pointer could still reach it; after
// a press the focus moves on to the button that took the pressed one's place (a switch's
// other face), else to the first button of whatever the press opened.
GameObject* Focus::current(const std::vector<GameObject*>& active) {
    GameObject* g = focused.get();
    if (g && pressable(*g) && g->button()->focusable && reachable(active, *g)) return g;
    focused = {};
    if (!refocusAfterPress) return nullptr;
    std::vector<GameObject*> targets = focusTargets(active);
    // A press that led into a play leaves no focus for the screens after it: a Space held to
    // fly must not land on the first button of the end of the play.
    refocusAfterPress = false;
    if (targets.empty()) return nullptr;
    sortForReading(targets);
    GameObject* next = targets.front();
    for (GameObject* t : targets) {
        const Vec2 d = centre(placeUi(*t).rect) - pressedAt;
        if (std::fabs(d.x) < 8 && std::fabs(d.y) < 8) next = t;
    }
    focused = next->handle();
    scrollIntoView(*next);
    return next;
}

void Focus::draw(const std::vector<GameObject*>& active, double unscaledTime, DrawList& out) {
    GameObject* g = current(active);
    if (!g) return;
    // A gentle pulse on unscaled time, so that a paused game still shows where it is.
    const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(unscaledTime) * 5);
    const UiPlacement at = placeUi(*g);
    // Gold edged with white, so that it reads on dark backdrops and bright buttons alike.
    addRing(out, at, 3, 12, Color{1, 1, 1, 0.6f + 0.4f * pulse});
    addRing(out, at, 6, 6, Color::rgb(255, 214, 90));
}

}  // namespace zv::engine

namespace zv::engine {

Engine::Press Engine::press(std::string_view objectName) {
    Obj target = findObject(objectName);
    if (!target) target = findObjectIncludingInactive(objectName);
    if (!target) return Press::NotFound;
    if (!target->activeInHierarchy()) return Press::Inactive;
    UIButton* b = target->button();
    if (!b || !b->interactable || !b->onClick) return Press::NotInteractable;
    std::optional<Vec2> centre = centreOf(target);
    if (target->rect() && (!centre || buttonAt(*centre) != target)) return Press::Covered;
    auto click = b->onClick;
    Delivering d(target);
    click();
    return Press::Pressed;
}

bool Engine::pressBack() {
    auto backs = reachableButtons(impl_->world.activeObjects(),
                                  [](const UIButton& b) { return b.backButton; });
    if (backs.empty()) return false;
    auto click = backs.back()->button()->onClick;
    Delivering d(backs.back()->handle());
    click();
    return true;
}

bool Engine::pressPause() {
    auto pauses = reachableButtons(impl_->world.activeObjects(),
                                   [](const UIButton& b) { return b.pauseButton; });
    if (pauses.empty()) return false;
    auto click = pauses.back()->button()->onClick;
    Delivering d(pauses.back()->handle());
    click();
    return true;
}

bool Focus::move(const std::vector<GameObject*>& active, Engine::FocusMove move) {
    using FocusMove = Engine::FocusMove;
    std::vector<GameObject*> targets = focusTargets(active);
    refocusAfterPress = false;
    if (targets.empty()) {
        focused = {};
        return false;
    }
    sortForReading(targets);
    GameObject* from = focused.get();
    if (from && std::find(targets.begin(), targets.end(), from) == targets.end()) from = nullptr;
    GameObject* to = targets.front();
    if (from) {
        const auto at = std::find(targets.begin(), targets.end(), from) - targets.begin();
        const auto n = static_cast<std::ptrdiff_t>(targets.size());
        switch (move) {
            case FocusMove::Next:
                to = targets[(at + 1) % n];
                break;
            case FocusMove::Previous:
                to = targets[(at + n - 1) % n];
                break;
            default: {
                const Vec2 d = move == FocusMove::Up     ? Vec2{0, 1}
                               : move == FocusMove::Down ? Vec2{0, -1}
                               : move == FocusMove::Left ? Vec2{-1, 0}
                                                         : Vec2{1, 0};
                GameObject* next = neighbour(targets, *from, d);
                to = next ? next : from;
            }
        }
    }
    focused = to->handle();
    scrollIntoView(*to);
    return true;
}

bool Focus::press(const std::vector<GameObject*>& active) {
    GameObject* g = current(active);
    if (!g) return false;
    auto click = g->button()->onClick;
    refocusAfterPress = true;
    pressedAt = centre(placeUi(*g).rect);
    Delivering d(g->handle());
    click();
    return true;
}

bool Engine::moveFocus(FocusMove move) {
    return impl_->focus.move(impl_->world.activeObjects(), move);
}

bool Engine::pressFocused() {
    return impl_->focus.press(impl_->world.activeObjects());
}

bool Engine::focusTargetsShowing() {
    const std::vector<GameObject*>& active = impl_->world.activeObjects();
    std::vector<GameObject*> candidates;
    visitUiInOrder(active, [&](GameObject& g, CanvasLayer) {
        if (g.activeInHierarchy() && pressable(g) && g.button()->focusable)
            candidates.push_back(&g);
    });
    if (candidates.empty()) return false;
    const PressLayers layers(active);
    return std::any_of(candidates.begin(), candidates.end(),
                       [&](GameObject* g) { return reachable(layers, *g); });
}

void Engine::hideFocus() {
    impl_->focus.hide();
}

Obj Engine::focusedButton() {
    GameObject* g = impl_->focus.current(impl_->world.activeObjects());
    return g ? g->handle() : Obj{};
}

}  // namespace zv::engine
