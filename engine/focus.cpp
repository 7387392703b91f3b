// Buttons without a pointer: a press by name, the back and pause buttons, and a focus that
// the keyboard and a controller move between the buttons a pointer could reach, drawn as a ring.

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/focus.h"

#include "engine/delivery.h"
#include "engine/ui.h"
#include "engine/world.h"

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
    PressLayers(UiLayout& ui, const std::vector<GameObject*>& active) {
        ui.visitInOrder(active, [&](GameObject& g, CanvasLayer) {
            if (uiCatchesPresses(g)) layers_.push_back({&g, ui.place(g)});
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
bool reachable(UiLayout& ui, const PressLayers& layers, GameObject& target) {
    GameObject* probe = &target;
    for (GameObject* g = target.parent().get(); g; g = g->parent().get())
        if (g->scrollView()) probe = g;
    const UiPlacement p = ui.place(*probe);
    Vec2 at = centre(p.rect);
    if (p.clipped)
        at = {std::clamp(at.x, p.clip.x, p.clip.x + p.clip.w),
              std::clamp(at.y, p.clip.y, p.clip.y + p.clip.h)};
    return hasAncestor(layers.hit(at), *probe);
}

bool reachable(UiLayout& ui, const std::vector<GameObject*>& active, GameObject& target) {
    return reachable(ui, PressLayers(ui, active), target);
}

bool pressable(GameObject& g) {
    UIButton* b = g.button();
    return b && b->interactable && b->onClick && g.activeInHierarchy();
}

// Reachable buttons that pass `keep`, in drawing order.
template <class Keep>
std::vector<GameObject*> reachableButtons(UiLayout& ui, const std::vector<GameObject*>& active,
                                          Keep keep) {
    std::vector<GameObject*> out;
    ui.visitInOrder(active, [&](GameObject& g, CanvasLayer) {
        if (g.activeInHierarchy() && pressable(g) && keep(*g.button())) out.push_back(&g);
    });
    const PressLayers layers(ui, active);
    std::erase_if(out, [&](GameObject* g) { return !reachable(ui, layers, *g); });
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

// The panel on top among those the buttons sit on, or null when none sits on a panel.
GameObject* topPanel(UiLayout& ui, const std::vector<GameObject*>& active,
                     const std::vector<GameObject*>& buttons) {
    std::unordered_map<const GameObject*, int> drawn;
    ui.visitInOrder(active, [&](GameObject& g, CanvasLayer) {
        drawn.emplace(&g, static_cast<int>(drawn.size()));
    });
    GameObject* top = nullptr;
    for (GameObject* b : buttons)
        if (GameObject* panel = panelOf(*b); panel && (!top || drawn[panel] > drawn[top]))
            top = panel;
    return top;
}

// The buttons the focus moves over: those of the top-most panel when one is up (a settings
// panel over the menu, say), with the back buttons that close it; else every reachable one.
std::vector<GameObject*> focusTargets(UiLayout& ui, const std::vector<GameObject*>& active) {
    std::vector<GameObject*> targets =
        reachableButtons(ui, active, [](const UIButton& b) { return b.focusable; });
    if (GameObject* top = topPanel(ui, active, targets))
        std::erase_if(targets, [&](GameObject* b) {
            return !hasAncestor(b, *top) && !b->button()->backButton;
        });
    return targets;
}

using ReadingKey = std::tuple<float, float>;

// Rows from the top (centres a little apart count as one row), each from the left.
ReadingKey readingKeyOf(Vec2 c) {
    return {-std::round(c.y / 40), c.x};
}

// A row or a column of buttons, in its own order, and where its first button stands.
struct Line {
    ReadingKey at;
    std::vector<GameObject*> buttons;
};

// Tab's order over buttons that share no scroll view, as lines in reading order: a row of
// buttons side by side is gone through from the left, a column of buttons stacked one above
// the other from the top, and each line comes where its first button stands. (Reading the
// whole screen row by row would zig-zag between the menu's two side columns.)
std::vector<Line> rowsThenColumns(UiLayout& ui, const std::vector<GameObject*>& buttons) {
    const std::size_t n = buttons.size();
    std::vector<Rect> rect(n);
    for (std::size_t i = 0; i < n; ++i) rect[i] = ui.place(*buttons[i]).rect;
    std::vector<std::size_t> line(n);
    for (std::size_t i = 0; i < n; ++i) line[i] = i;
    auto lineOf = [&](std::size_t i) {
        while (line[i] != i) i = line[i] = line[line[i]];
        return i;
    };
    std::vector<int> size(n, 1);
    std::vector<int> inRow(n, 0);
    // Neighbours along `horizontal` (a row) or across it (a column): centres in one line, and
    // less than a button's size of space between them.
    auto join = [&](bool horizontal) {
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j) {
                if (!horizontal && (inRow[i] || inRow[j])) continue;
                const Vec2 a = centre(rect[i]), b = centre(rect[j]);
                const float across = horizontal ? std::fabs(a.y - b.y) : std::fabs(a.x - b.x);
                const float along = horizontal ? std::fabs(a.x - b.x) : std::fabs(a.y - b.y);
                const float reach =
                    horizontal ? std::max(rect[i].w, rect[j].w) : std::max(rect[i].h, rect[j].h);
                if (across > 20 || along > 2 * reach) continue;
                const std::size_t x = lineOf(i), y = lineOf(j);
                if (x == y) continue;
                line[y] = x;
                size[x] += size[y];
            }
    };
    join(true);
    // Only buttons in no row make columns, so a grid is read by its rows.
    for (std::size_t i = 0; i < n; ++i) inRow[i] = size[lineOf(i)] > 1;
    join(false);
    auto readingKey = [&](std::size_t i) { return readingKeyOf(centre(rect[i])); };
    // Each line's first button in reading order stands for the line.
    std::vector<std::size_t> first(n, n);
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t& f = first[lineOf(i)];
        if (f == n || readingKey(i) < readingKey(f)) f = i;
    }
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const std::size_t la = lineOf(a), lb = lineOf(b);
        if (la != lb)
            return std::make_pair(readingKey(first[la]), la) <
                   std::make_pair(readingKey(first[lb]), lb);
        const Vec2 ca = centre(rect[a]), cb = centre(rect[b]);
        return inRow[a] ? ca.x < cb.x : ca.y > cb.y;
    });
    std::vector<Line> lines;
    for (std::size_t k = 0; k < n; ++k) {
        if (k == 0 || lineOf(order[k]) != lineOf(order[k - 1]))
            lines.push_back({readingKey(first[lineOf(order[k])]), {}});
        lines.back().buttons.push_back(buttons[order[k]]);
    }
    return lines;
}

// Tab's order: rows and columns as above; the buttons of a scroll view come together where
// the view stands, in its own rows and columns.
void sortForReading(UiLayout& ui, std::vector<GameObject*>& buttons) {
    auto viewOf = [](GameObject* g) {
        GameObject* view = nullptr;
        for (GameObject* p = g->parent().get(); p; p = p->parent().get())
            if (p->scrollView()) view = p;
        return view;
    };
    std::vector<GameObject*> loose;
    std::vector<std::pair<GameObject*, std::vector<GameObject*>>> views;
    for (GameObject* g : buttons) {
        GameObject* view = viewOf(g);
        if (!view) {
            loose.push_back(g);
            continue;
        }
        auto it = std::find_if(views.begin(), views.end(),
                               [&](const auto& v) { return v.first == view; });
        if (it == views.end()) it = views.insert(views.end(), {view, {}});
        it->second.push_back(g);
    }
    std::vector<Line> blocks = rowsThenColumns(ui, loose);
    for (auto& [view, inside] : views) {
        Line block{readingKeyOf(centre(ui.place(*view).rect)), {}};
        for (const Line& l : rowsThenColumns(ui, inside))
            block.buttons.insert(block.buttons.end(), l.buttons.begin(), l.buttons.end());
        blocks.push_back(std::move(block));
    }
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const Line& a, const Line& b) { return a.at < b.at; });
    buttons.clear();
    for (const Line& b : blocks) buttons.insert(buttons.end(), b.buttons.begin(), b.buttons.end());
}

// Where the focus starts among `targets` (in Tab's order): the screen's first-focus button
// if it has one, else the first.
GameObject* startOf(const std::vector<GameObject*>& targets) {
    for (GameObject* t : targets)
        if (t->button()->firstFocus) return t;
    return targets.front();
}

// Keeps a focused button inside a scroll view in sight.
void scrollIntoView(UiLayout& ui, GameObject& g) {
    for (GameObject* v = g.parent().get(); v; v = v->parent().get()) {
        ScrollView* sv = v->scrollView();
        if (!sv) continue;
        // The ring around the button shows whole too.
        constexpr float kMargin = 24;
        const Rect view = ui.place(*v).rect, b = ui.place(g).rect;
        const Rect r{b.x, b.y - kMargin, b.w, b.h + 2 * kMargin};
        float shift = 0;  // how far the content must move up (positive) or down
        if (r.y < view.y) shift = view.y - r.y;
        if (r.y + r.h > view.y + view.h) shift = (view.y + view.h) - (r.y + r.h);
        sv->scroll = std::clamp(sv->scroll + shift, 0.0f, sv->maxScroll(view.h));
        return;
    }
}

// The nearest button in the direction, favouring those straight ahead.
GameObject* neighbour(UiLayout& ui, const std::vector<GameObject*>& targets, GameObject& from,
                      Vec2 direction) {
    const Vec2 origin = centre(ui.place(from).rect);
    GameObject* best = nullptr;
    float bestScore = 0;
    for (GameObject* g : targets) {
        if (g == &from) continue;
        const Vec2 d = centre(ui.place(*g).rect) - origin;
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

bool takesFocus(UiLayout& ui, const std::vector<GameObject*>& active, GameObject* g) {
    return g && pressable(*g) && g->button()->focusable && reachable(ui, active, *g);
}

void Focus::notePanelOpened(const std::vector<GameObject*>& active) {
    GameObject* opener = std::exchange(pressed, {}).get();
    if (!opener) return;
    GameObject* top = topPanel(ui_, active, focusTargets(ui_, active));
    if (top && top != panelBeforePress.get()) opened.push_back({top->handle(), opener->handle()});
}

GameObject* Focus::openerOfClosedPanel(const std::vector<GameObject*>& active) {
    GameObject* opener = nullptr;
    // When panels close together, the focus goes back to where the outermost was opened.
    while (!opened.empty()) {
        GameObject* panel = opened.back().panel.get();
        if (panel && panel->activeInHierarchy()) break;
        opener = opened.back().opener.get();
        opened.pop_back();
    }
    return takesFocus(ui_, active, opener) ? opener : nullptr;
}

GameObject* Focus::resolve(const std::vector<GameObject*>& active) {
    if (pressed) notePanelOpened(active);
    GameObject* g = focused.get();
    if (takesFocus(ui_, active, g)) return g;
    focused = {};
    // The focus was showing on a panel that has closed (its close button, Escape): it goes
    // back to the button that opened the panel.
    if (g || refocusAfterPress)
        if (GameObject* opener = openerOfClosedPanel(active)) {
            refocusAfterPress = false;
            focused = opener->handle();
            scrollIntoView(ui_, *opener);
            return opener;
        }
    return nullptr;
}

// The focus a frame shows: the focused button while a pointer could still reach it; after
// a press the focus moves on to the button that took the pressed one's place (a switch's
// other face), back to the opener of a panel the press closed, else to the first button of
// whatever the press opened.
GameObject* Focus::current(const std::vector<GameObject*>& active) {
    if (GameObject* g = resolve(active)) return g;
    if (!refocusAfterPress) return nullptr;
    std::vector<GameObject*> targets = focusTargets(ui_, active);
    // A press that led into a play leaves no focus for the screens after it: a Space held to
    // fly must not land on the first button of the end of the play.
    refocusAfterPress = false;
    if (targets.empty()) return nullptr;
    sortForReading(ui_, targets);
    GameObject* next = startOf(targets);
    for (GameObject* t : targets) {
        const Vec2 d = centre(ui_.place(*t).rect) - pressedAt;
        if (std::fabs(d.x) < 8 && std::fabs(d.y) < 8) next = t;
    }
    focused = next->handle();
    scrollIntoView(ui_, *next);
    return next;
}

void Focus::draw(const std::vector<GameObject*>& active, double unscaledTime, DrawList& out) {
    GameObject* g = current(active);
    if (!g) return;
    // A gentle pulse on unscaled time, so that a paused game still shows where it is.
    const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(unscaledTime) * 5);
    const UiPlacement at = ui_.place(*g);
    // Gold edged with white, so that it reads on dark backdrops and bright buttons alike.
    addRing(out, at, 3, 12, Color{1, 1, 1, 0.6f + 0.4f * pulse});
    addRing(out, at, 6, 6, Color::rgb(255, 214, 90));
}

}  // namespace zv::engine

namespace zv::engine {

Engine::Press Focus::pressNamed(std::string_view objectName) {
    using Press = Engine::Press;
    // The first active object of that name, else the first of any.
    Obj target;
    for (const auto* list : {&world_.activeObjects(), &world_.liveObjects()}) {
        for (GameObject* g : *list)
            if (g->name() == objectName) {
                target = g->handle();
                break;
            }
        if (target) break;
    }
    if (!target) return Press::NotFound;
    if (!target->activeInHierarchy()) return Press::Inactive;
    UIButton* b = target->button();
    if (!b || !b->interactable || !b->onClick) return Press::NotInteractable;
    std::optional<Vec2> centre = pointer_.centreOf(target);
    if (target->rect() && (!centre || pointer_.buttonAt(*centre) != target)) return Press::Covered;
    auto click = b->onClick;
    Delivering d(target);
    click();
    return Press::Pressed;
}

namespace {

// Presses the top-most reachable button that `kind` picks; false when there is none.
template <class Kind>
bool pressTopMost(UiLayout& ui, const std::vector<GameObject*>& active, Kind kind) {
    auto buttons = reachableButtons(ui, active, kind);
    if (buttons.empty()) return false;
    auto click = buttons.back()->button()->onClick;
    Delivering d(buttons.back()->handle());
    click();
    return true;
}

}  // namespace

bool Focus::pressBack() {
    return pressTopMost(ui_, world_.activeObjects(),
                        [](const UIButton& b) { return b.backButton; });
}

bool Focus::pressPause() {
    return pressTopMost(ui_, world_.activeObjects(),
                        [](const UIButton& b) { return b.pauseButton; });
}

bool Focus::togglePause() {
    return pressPause() || pressTopMost(ui_, world_.activeObjects(),
                                        [](const UIButton& b) { return b.resumeButton; });
}

bool Focus::move(const std::vector<GameObject*>& active, Engine::FocusMove move) {
    using FocusMove = Engine::FocusMove;
    std::vector<GameObject*> targets = focusTargets(ui_, active);
    refocusAfterPress = false;
    if (targets.empty()) {
        focused = {};
        return false;
    }
    sortForReading(ui_, targets);
    GameObject* from = resolve(active);
    if (from && std::find(targets.begin(), targets.end(), from) == targets.end()) from = nullptr;
    GameObject* to = startOf(targets);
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
                GameObject* next = neighbour(ui_, targets, *from, d);
                to = next ? next : from;
            }
        }
    }
    focused = to->handle();
    scrollIntoView(ui_, *to);
    return true;
}

bool Focus::press(const std::vector<GameObject*>& active) {
    GameObject* g = current(active);
    if (!g) return false;
    auto click = g->button()->onClick;
    refocusAfterPress = true;
    pressedAt = centre(ui_.place(*g).rect);
    pressed = g->handle();
    GameObject* panel = topPanel(ui_, active, focusTargets(ui_, active));
    panelBeforePress = panel ? panel->handle() : Obj{};
    Delivering d(g->handle());
    click();
    return true;
}

bool Focus::targetsShowing() {
    const std::vector<GameObject*>& active = world_.activeObjects();
    std::vector<GameObject*> candidates;
    ui_.visitInOrder(active, [&](GameObject& g, CanvasLayer) {
        if (g.activeInHierarchy() && pressable(g) && g.button()->focusable)
            candidates.push_back(&g);
    });
    if (candidates.empty()) return false;
    const PressLayers layers(ui_, active);
    return std::any_of(candidates.begin(), candidates.end(),
                       [&](GameObject* g) { return reachable(ui_, layers, *g); });
}

}  // namespace zv::engine
