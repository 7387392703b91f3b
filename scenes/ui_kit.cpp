/*
 * Builds interface elements in layers and enlarges finished layouts. element() and cover() set an
 * object's rectangle, picture() and words() put an image or text on it, and the buttons, panels
 * and whole screens combine these. Anchors decide how an element is treated later: one anchored at
 * a point holds its own size in sizeDelta, while a cover holds zero there and follows its parent.
 * growChildren() measures siblings with localRect(), settles a scale for each, and only then lets
 * zoomSubtree() change rectangles and fonts. Growing starts from the sizes it finds, so a second
 * run over the same tree compounds the first.
 */
#include "scenes/ui_kit.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "gameplay/Comfort.h"
#include "platform/scenes.h"
#include "platform/script.h"
#include "platform/sprite.h"
#include "platform/text.h"

namespace zv::kit {

namespace {

// Holds a panel's deferred build until the panel is enabled. An enable that comes while `build` is
// empty does nothing, whether it was not yet set or has already been handed over.
class FirstOpenBuild : public Script {
  public:
    std::function<void()> build;
    void onEnable() override {
        // The exchange empties `build` before buildLayoutLater is entered, so closing and
        // reopening the panel cannot queue the same layout twice.
        if (build) buildLayoutLater(std::exchange(build, {}));
    }
};

}  // namespace

void onFirstOpen(Obj panel, std::function<void()> build) {
    panel->addScript<FirstOpenBuild>().build = std::move(build);
}

Obj element(std::string name, Obj parent, Vec2 anchor, Vec2 at, Vec2 size) {
    Obj o = createObject(std::move(name), parent);
    RectTransform& r = o->addRect();
    // Equal anchors are what pointAnchored() tests for; they make sizeDelta the element's real
    // size, which the growing code relies on.
    r.anchorMin = r.anchorMax = anchor;
    r.anchoredPosition = at;
    r.sizeDelta = size;
    return o;
}

Obj cover(std::string name, Obj parent) {
    Obj o = createObject(std::move(name), parent);
    RectTransform& r = o->addRect();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    // With the anchors at opposite corners sizeDelta is the difference from the parent's size, so
    // zero means an exact fit, and zooming it leaves it zero.
    r.sizeDelta = {0, 0};
    return o;
}

Obj backing(std::string name, Obj parent, Color colour, bool catchesPresses) {
    Obj o = cover(std::move(name), parent);
    picture(o, "", colour, catchesPresses);
    return o;
}

Obj modal(std::string name, Obj parent, Color colour) {
    return backing(std::move(name), parent, colour, true);
}

Obj centredPanel(std::string name, Obj parent, Vec2 size, Vec2 at) {
    Obj o = element(std::move(name), parent, kCentre, at, size);
    picture(o, "ui_panel", kWhite, true);
    return o;
}

UIImage& picture(Obj o, std::string_view texture, Color colour, bool catchesPresses) {
    UIImage& img = o->addImage();
    img.texture = textureNamed(texture);
    img.color = colour;
    img.raycastTarget = catchesPresses;
    return img;
}

UIText& words(Obj o, std::string text, float fontSize, Color colour, TextAlign alignment) {
    UIText& t = o->addText();
    t.setText(std::move(text));
    t.fontSize = fontSize;
    t.bestFit = true;
    // The floor is a share of the requested size: a text asked for at 100 may shrink to 35.
    // zoomSubtree() scales both numbers, which keeps that share.
    t.minFontSize = fontSize * kSmallestFit;
    t.color = colour;
    t.alignment = alignment;
    return t;
}

Obj icon(std::string name, Obj parent, std::string_view texture, Vec2 at, Vec2 size, Color colour) {
    Obj o = element(std::move(name), parent, kCentre, at, size);
    picture(o, texture, colour);
    return o;
}

Obj caption(std::string name, Obj parent, std::string text, float fontSize, Vec2 at, Vec2 size,
            Color colour) {
    Obj o = element(std::move(name), parent, kCentre, at, size);
    words(o, std::move(text), fontSize, colour);
    return o;
}

Obj image(std::string name, Obj parent, Vec2 anchor, Vec2 at, Vec2 size, std::string_view texture,
          Color colour) {
    Obj o = element(std::move(name), parent, anchor, at, size);
    picture(o, texture, colour);
    return o;
}

Obj label(std::string name, Obj parent, Vec2 anchor, Vec2 at, Vec2 size, std::string text,
          float fontSize, Color colour, TextAlign alignment) {
    Obj o = element(std::move(name), parent, anchor, at, size);
    words(o, std::move(text), fontSize, colour, alignment);
    return o;
}

Obj button(std::string name, Obj parent, Vec2 anchor, Vec2 at, Vec2 size, std::string_view texture,
           std::function<void()> onClick) {
    Obj o = element(std::move(name), parent, anchor, at, size);
    // The button's own picture catches presses; a glyph added on top with icon() does not, so it
    // cannot take them from the button.
    picture(o, texture, kWhite, true);
    o->addButton().onClick = std::move(onClick);
    return o;
}

Obj roundButton(std::string name, Obj parent, Vec2 anchor, Vec2 at, float diameter,
                std::string_view glyph, std::function<void()> onClick) {
    // Copied before `name` is moved into the button, since a moved-from string no longer has a
    // dependable value.
    const std::string glyphName = name + "Icon";
    Obj o = button(std::move(name), parent, anchor, at, {diameter, diameter}, "ui_button_round",
                   std::move(onClick));
    icon(glyphName, o, glyph, {0, 4}, {diameter * 0.56f, diameter * 0.56f});
    return o;
}

Obj wideButton(std::string name, Obj parent, Vec2 at, Vec2 size, const char* texture,
               std::string label, bool video, std::function<void()> onClick) {
    const std::string base = name;
    Obj o = button(std::move(name), parent, kCentre, at, size, texture, std::move(onClick));
    // With a video glyph the label gives up room on the left. For a 500 by 100 button the shift is
    // 40 and the label is 380 wide, reaching from -150 to 230 about the centre; the glyph, 52 wide
    // at -195, ends at -169 and stays clear of it.
    const float labelShift = video ? size.y * 0.4f : 0;
    caption(base + "Label", o, std::move(label), size.y * (video ? 0.3f : 0.36f), {labelShift, 6},
            {size.x - 2 * labelShift - 40, size.y * 0.6f});
    if (video)
        icon(base + "VideoIcon", o, "ui_video", {-size.x / 2 + size.y * 0.55f, 6},
             {size.y * 0.52f, size.y * 0.52f});
    return o;
}

Obj textButton(std::string name, Obj parent, Vec2 at, Vec2 size, std::string_view texture,
               std::string label, std::function<void()> onClick) {
    const std::string labelName = name + "Label";
    Obj o = button(std::move(name), parent, kCentre, at, size, texture, std::move(onClick));
    caption(labelName, o, std::move(label), size.y * 0.4f, {0, 6}, {size.x - 40, size.y * 0.6f});
    return o;
}

std::pair<Obj, Obj> switchFaces(Obj panel, const std::string& onName, const std::string& offName,
                                std::function<void()> onTap, std::function<void()> offTap, Vec2 at,
                                Vec2 size, const char* onGlyph, const char* offGlyph) {
    Obj on = button(onName, panel, kBottom, at, size, "ui_button_green", std::move(onTap));
    Obj off = button(offName, panel, kBottom, at, size, "ui_button_red", std::move(offTap));
    const Vec2 glyph{size.y * 0.6f, size.y * 0.6f};
    // Only onGlyph is tested, so the glyphs come as a pair: when it is given, offGlyph must not be
    // null either.
    if (onGlyph) {
        icon(onName + "Icon", on, onGlyph, {0, 4}, glyph);
        icon(offName + "Icon", off, offGlyph, {0, 4}, glyph);
    } else {
        caption(onName + "Label", on, tr("ON"), size.y * 0.45f, {0, 4}, size);
        caption(offName + "Label", off, tr("OFF"), size.y * 0.45f, {0, 4}, size);
    }
    // The switch starts on its ON face. Both faces share one rectangle, so only one should be
    // active at a time.
    off->setActive(false);
    return {on, off};
}

ScreenFrame screenFrame(Obj screen, const std::string& title, const std::string& closeName,
                        std::function<void()> close) {
    // The screen must already have a rectangle, as modal() gives it. Its name is the stem for the
    // parts: "skinsMenuParent" yields "skinsMenuParentPanel" and "skinsMenuParentTitle".
    screen->rect()->layer = CanvasLayer::Screens;
    Obj panel = centredPanel(screen->name() + "Panel", screen, {1560, 980});
    label(screen->name() + "Title", panel, kTop, {0, -75}, {900, 110}, title, 84, kGold);
    Obj closeBtn = button(closeName, panel, kTopLeft, {80, -75}, {130, 130}, "ui_button_red",
                          std::move(close));
    closeBtn->button()->backButton = true;
    icon(closeName + "Icon", closeBtn, "ui_close", {0, 4}, {76, 76});
    screen->setActive(false);
    return {panel, closeBtn};
}

Gradient4 titleGradient(Color top, Color bottom) {
    return {true, top, top, bottom, bottom};
}

Gradient4 gameNameGradient() {
    return titleGradient(Color::rgb(255, 246, 170), Color::rgb(255, 140, 40));
}

Obj gameName(std::string name, Obj parent, Vec2 anchor, Vec2 at, Vec2 size, float fontSize,
             Color tint) {
    Obj o = element(std::move(name), parent, anchor, at, size);
    words(o, "ZARVELLA", fontSize, tint).gradient = gameNameGradient();
    return o;
}

namespace {

// An element's rectangle in its parent's, the parent being `parentSize` large.
Rect localRect(const RectTransform& r, Vec2 parentSize, float zoom) {
    // Only the size is zoomed; the centre below is worked out from the unzoomed size. In a parent
    // 1000 wide, an element 200 wide with anchor and pivot at 0.5 and position 100 has its centre
    // at 600; at zoom 1.25 it spans 475 to 725. The result holds only for point anchors, because
    // anchorMax is not read.
    const Vec2 size{r.sizeDelta.x * zoom, r.sizeDelta.y * zoom};
    // Grown about its centre: the centre stays where it was.
    const float cx =
        r.anchorMin.x * parentSize.x + r.anchoredPosition.x + (0.5f - r.pivot.x) * r.sizeDelta.x;
    const float cy =
        r.anchorMin.y * parentSize.y + r.anchoredPosition.y + (0.5f - r.pivot.y) * r.sizeDelta.y;
    return {cx - size.x / 2, cy - size.y / 2, size.x, size.y};
}

bool apart(const Rect& a, const Rect& b) {
    // Rectangles that merely touch count as apart, so growth may close a gap completely.
    return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
}

bool within(const Rect& inner, Vec2 size) {
    return inner.x >= 0 && inner.y >= 0 && inner.x + inner.w <= size.x &&
           inner.y + inner.h <= size.y;
}

bool pointAnchored(const RectTransform& r) {
    return r.anchorMin.x == r.anchorMax.x && r.anchorMin.y == r.anchorMax.y;
}

// Scales an element and everything on it by `zoom`, about the element's centre.
void zoomSubtree(GameObject& o, float zoom, bool root) {
    // The root must keep its centre, so its position is corrected for a pivot off the middle: with
    // pivot x 0, width 200 and zoom 1.25 it moves 25 left, and the added 50 falls evenly on both
    // sides. Descendants instead scale their offset from an anchor that moves with the grown
    // parent. Both use the old sizeDelta, so the size changes last.
    if (RectTransform* r = o.rect()) {
        if (root)
            r->anchoredPosition = r->anchoredPosition + Vec2{(r->pivot.x - 0.5f) * r->sizeDelta.x,
                                                             (r->pivot.y - 0.5f) * r->sizeDelta.y} *
                                                            (zoom - 1);
        else
            r->anchoredPosition = r->anchoredPosition * zoom;
        r->sizeDelta = r->sizeDelta * zoom;
    }
    if (UIText* t = o.text()) {
        t->fontSize *= zoom;
        t->minFontSize *= zoom;
    }
    // The size is already zoomed here, so it is divided back: the children still have their old
    // rectangles and must be tested against the old parent.
    const Vec2 own = o.rect() ? o.rect()->sizeDelta * (1 / zoom) : Vec2{};
    for (int i = 0; i < o.childCount(); ++i) {
        Obj c = o.child(i);
        if (!c) continue;
        // A word beneath a button (its caption outside it) moves with the button but keeps
        // its size: it shares the row beneath with its neighbours' words.
        RectTransform* r = c->rect();
        // A text that sticks out even partly counts as outside. Under a button 100 high, a caption
        // 30 high at y -70 moves to -87.5 at zoom 1.25, clear of the button's new lower edge at
        // -62.5.
        if (c->text() && r && pointAnchored(*r) && !within(localRect(*r, own, 1), own)) {
            r->anchoredPosition = r->anchoredPosition * zoom;
            continue;
        }
        zoomSubtree(*c, zoom, false);
    }
}

// Grows the buttons and texts among `parent`'s children, all together in small steps; one
// stops where its next step would meet a neighbour or cross its parent's edge. Children
// that are neither (panels, groups) keep their size and have their own children grown.
void growChildren(GameObject& parent, Vec2 parentSize, float zoom, GameObject* only = nullptr) {
    // One sibling's working record. The real rectangles stay untouched until all scales are
    // settled, so each trial is measured from the original layout.
    struct Child {
        GameObject* object;
        Rect placed;  // at the layout's own size
        bool grows;   // a button or a text
        bool inside;  // within the parent at the layout's own size
        float scale = 1;
        bool stopped = false;
    };
    std::vector<Child> children;
    for (int i = 0; i < parent.childCount(); ++i) {
        Obj c = parent.child(i);
        if (!c || !c->rect()) continue;
        RectTransform& r = *c->rect();
        // A cover is not recorded as a neighbour, so its children and the elements beside it do
        // not hold each other back.
        if (!pointAnchored(r)) {
            // A cover is its parent's size: its own children grow within it.
            if (!only) growChildren(*c, parentSize, zoom);
            continue;
        }
        // With `only` set, that one element may grow, even if it is neither button nor text; its
        // siblings are obstacles at their present size.
        const bool grows = only ? c.get() == only : c->button() || c->text();
        const Rect placed = localRect(r, parentSize, 1);
        children.push_back({c.get(), placed, grows, within(placed, parentSize)});
        // The panel itself is not scaled, so what grows inside it here is not zoomed again below.
        if (!grows && !only) growChildren(*c, r.sizeDelta, zoom);
    }
    constexpr float kStep = 0.05f;
    // For zoom 1.25 the passes try 1.05, 1.1, 1.15, 1.2 and 1.25. The half step of slack keeps
    // rounding from losing the last pass, and the min below keeps it from overshooting.
    for (float step = 1 + kStep; step < zoom + kStep / 2; step += kStep) {
        const float to = std::min(step, zoom);
        for (Child& c : children) {
            if (!c.grows || c.stopped) continue;
            const Rect grown = localRect(*c.object->rect(), parentSize, to);
            // An element that already crossed its parent's edge is not held to that edge.
            bool clear = !c.inside || within(grown, parentSize);
            for (const Child& other : children) {
                if (&other == &c || !clear) continue;
                // The two faces of a switch are such a pair; without this they would block each
                // other at the first step.
                if (!apart(c.placed, other.placed)) continue;  // they overlapped by design
                // The neighbour is taken at the scale it has reached so far, so room is shared
                // step by step. Two texts 100 wide with a gap of 12 both reach 1.1; at 1.15 the
                // first would need 112.5 between centres 112 apart. Neighbours never shrink, so a
                // stopped element need not be tried again.
                clear = apart(grown, localRect(*other.object->rect(), parentSize, other.scale));
            }
            if (clear)
                c.scale = to;
            else
                c.stopped = true;
        }
    }
    for (const Child& c : children)
        if (c.grows && c.scale > 1) zoomSubtree(*c.object, c.scale, true);
}

}  // namespace

void growInterface(Obj root, float zoom) {
    if (!root || zoom <= 1) return;
    RectTransform* r = root->rect();
    // A stretched root, or one without a rectangle, has no size of its own to read and is measured
    // as the whole canvas.
    const Vec2 size = r && pointAnchored(*r) ? r->sizeDelta : Vec2{kCanvasWidth, kCanvasHeight};
    growChildren(*root, size, zoom);
}

float interfaceZoom() {
    // Converting before dividing keeps the fraction: 125 gives 1.25.
    return float(Comfort::interfaceScale) / 100;
}

void growAmongNeighbours(Obj element, float zoom) {
    if (!element || zoom <= 1) return;
    Obj parent = element->parent();
    if (!parent) return;
    RectTransform* r = parent->rect();
    const Vec2 size = r && pointAnchored(*r) ? r->sizeDelta : Vec2{kCanvasWidth, kCanvasHeight};
    // Passing the element as `only` leaves the neighbours alone, so those already grown are not
    // zoomed a second time. A stretched element is skipped and keeps its size.
    growChildren(*parent, size, zoom, element.get());
}

std::string indexed(const std::string& name, int i) {
    return name + "[" + std::to_string(i) + "]";
}

}  // namespace zv::kit
