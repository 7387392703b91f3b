// The draw list: world sprites under the camera, then the UI, then GUI labels.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/draw.h"

#include "engine/clock.h"
#include "engine/focus.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "platform/sprite.h"
#include "platform/time.h"

namespace zv::engine {

namespace {

// Turns one frame of the world into textured triangles and the commands that draw them, back to
// front. Drawing::build clears the list, sets the shown area, then appends sprites, UI, focus and
// script labels in that order, so later parts cover earlier ones. Builder joins neighbouring quads
// that share a texture and clip; text is appended by the font and found again from list sizes
// taken just before. World and UI units have y up, while vertices are canvas pixels with y down.
Color mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A fully saturated colour for a position on the colour wheel; whole turns drop out, so h may grow
// without limit. At h = 0 the clamped ramps give (1, 0, 0), red; at 1/3, h * 6 is 2 and they give
// green; at 2/3, blue.
Color hue(float h) {
    h = h - std::floor(h);
    float r = std::clamp(std::fabs(h * 6 - 3) - 1, 0.0f, 1.0f);
    float g = std::clamp(2 - std::fabs(h * 6 - 2), 0.0f, 1.0f);
    float b = std::clamp(2 - std::fabs(h * 6 - 4), 0.0f, 1.0f);
    return {r, g, b, 1};
}

// Appends geometry to the draw list and keeps its commands few. A command covers one unbroken run
// of vertices, so quads may join the last command and no earlier one, which also keeps the
// painting order.
class Builder {
  public:
    explicit Builder(DrawList& out) : out_(out) {}

    void quad(TextureId texture, const Vec2 p[4], const Vec2 uv[4], const Color c[4],
              const Rect* clip) {
        DrawCommand* cmd = out_.commands.empty() ? nullptr : &out_.commands.back();
        // Clips are compared by value, as callers pass pointers to rectangles of their own; two
        // unclipped quads match as well.
        bool sameClip = cmd && cmd->clipped == (clip != nullptr) &&
                        (!clip || (cmd->clip.x == clip->x && cmd->clip.y == clip->y &&
                                   cmd->clip.w == clip->w && cmd->clip.h == clip->h));
        if (!cmd || cmd->texture != texture || !sameClip) {
            DrawCommand n;
            n.texture = texture;
            n.firstVertex = static_cast<int>(out_.vertices.size());
            if (clip) {
                n.clipped = true;
                n.clip = *clip;
            }
            out_.commands.push_back(n);
            cmd = &out_.commands.back();
        }
        static constexpr int order[6] = {0, 1, 2, 0, 2, 3};
        // Two triangles that share the diagonal from corner 0 to corner 2, so the corners must be
        // given in order round the quad.
        for (int i : order) out_.vertices.push_back({p[i].x, p[i].y, uv[i].x, uv[i].y, c[i]});
        cmd->vertexCount += 6;
    }

    // Marks where text was appended by the font so that it gets its own command.
    void textFrom(std::size_t firstVertex, std::size_t firstCommand, const Rect* clip) {
        // Both starting sizes must be taken just before the font draws; the growth since then is
        // this text. Text that added no vertices gets no command.
        std::size_t n = out_.vertices.size() - firstVertex;
        if (n == 0) return;
        if (out_.commands.size() != firstCommand) {
            // The font made its own commands; they only need the clip.
            for (std::size_t i = firstCommand; i < out_.commands.size(); ++i)
                if (clip) {
                    out_.commands[i].clipped = true;
                    out_.commands[i].clip = *clip;
                }
            return;
        }
        // The font added vertices but no command, so one is made here to cover exactly those
        // vertices.
        DrawCommand c;
        c.texture = kFontTexture;
        c.firstVertex = static_cast<int>(firstVertex);
        c.vertexCount = static_cast<int>(n);
        if (clip) {
            c.clipped = true;
            c.clip = *clip;
        }
        out_.commands.push_back(c);
    }

    DrawList& out() { return out_; }

  private:
    DrawList& out_;
};

// Canvas units (y up) to canvas pixels (y down).
Vec2 toPixels(Vec2 p) {
    return {p.x, kCanvasHeight - p.y};
}
Rect toPixels(Rect r) {
    // The upper edge, r.y + r.h with y up, becomes the rectangle's y with y down. On a canvas 1000
    // high, y = 100 and h = 50 give y = 850.
    return {r.x, kCanvasHeight - (r.y + r.h), r.w, r.h};
}

// Mirror images of an upright quad of scenery either side of it (and above, below and in
// the corners) where the screen shows more than the quad covers: a picture mirrored at its
// edge runs on without a seam.
void mirrorBeyond(Builder& b, TextureId tex, const Vec2 p[4], const Vec2 uv[4], const Color cs[4],
                  const Rect& shown) {
    // Exact comparison is meant: a rotated quad has no level edges to mirror at, and gets no
    // copies.
    const bool upright =
        p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
    if (!upright) return;
    // Minimum and maximum, because a sprite flipped by its transform has its corners in reversed
    // places.
    const float x0 = std::min(p[0].x, p[1].x), x1 = std::max(p[0].x, p[1].x);
    const float y0 = std::min(p[0].y, p[3].y), y1 = std::max(p[0].y, p[3].y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            const float cx0 = x0 + float(dx) * (x1 - x0), cy0 = y0 + float(dy) * (y1 - y0);
            const float cx1 = cx0 + (x1 - x0), cy1 = cy0 + (y1 - y0);
            if (cx1 <= shown.x || cx0 >= shown.x + shown.w || cy1 <= shown.y ||
                cy0 >= shown.y + shown.h)
                continue;
            // The copy's corners in the quad's own order, its texture turned about: SDL's
            // software renderer does not take quads whose corners go round the other way.
            Vec2 q[4], st[4];
            for (int i = 0; i < 4; ++i) {
                q[i] = {p[i].x + float(dx) * (x1 - x0), p[i].y + float(dy) * (y1 - y0)};
                // For the copy on the right, the left edge takes u = 1, the same as the right edge
                // of the original, so the picture meets itself there.
                st[i] = {dx != 0 ? 1 - uv[i].x : uv[i].x, dy != 0 ? 1 - uv[i].y : uv[i].y};
            }
            b.quad(tex, q, st, cs, nullptr);
        }
}

// Draws the enabled sprites as the first active camera sees them, or from the origin with a half
// height of 5 when there is none. `sprites` is a working buffer, emptied and refilled here.
void drawSprites(const World& world, const Clock& clock, std::vector<GameObject*>& sprites,
                 Builder& b, float outputScale) {
    GameObject* cam = nullptr;
    for (GameObject* g : world.activeObjects())
        if (g->camera()) {
            cam = g;
            break;
        }
    Vec3 centre = cam ? cam->position() : Vec3{};
    float halfHeight = cam ? cam->camera()->halfHeight : 5;
    b.out().clearColor = cam ? cam->camera()->background : Color::rgb(0, 0, 0);
    // Canvas pixels per world unit. With a half height of 5 the view is 10 units tall, so one unit
    // is a tenth of the canvas height.
    float k = (kCanvasHeight / 2) / halfHeight;

    sprites.clear();
    for (GameObject* g : world.activeObjects())
        if (g->sprite() && g->sprite()->enabled) sprites.push_back(g);
    // By sorting order, then creation order: a stable order that needs no buffer.
    std::sort(sprites.begin(), sprites.end(), [](GameObject* a, GameObject* c) {
        int oa = a->sprite()->sortingOrder, oc = c->sprite()->sortingOrder;
        return oa != oc ? oa < oc : ObjAccess::order(*a) < ObjAccess::order(*c);
    });
    // Beyond the view, on a screen of another shape, only the scenery shows: the play is
    // clipped to the view, so every screen sees the same field.
    const Rect shown = b.out().shown;
    const Rect view{0, 0, kCanvasWidth, kCanvasHeight};
    const bool beyond =
        shown.x < 0 || shown.y < 0 || shown.w > kCanvasWidth || shown.h > kCanvasHeight;
    bool sceneryDone = false;
    // Lays the beyond-view colour over the margins at most once: just before the first sprite that
    // is not scenery, or after the loop. The scenery drawn so far is tinted and the play is not.
    auto coverBeyond = [&] {
        if (!beyond || sceneryDone) return;
        sceneryDone = true;
        const Color dim = cam ? cam->camera()->beyondView : Color::rgb(0, 0, 0, 0);
        const Color cs[4] = {dim, dim, dim, dim};
        const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const float x0 = shown.x, x1 = shown.x + shown.w, y0 = shown.y, y1 = shown.y + shown.h;
        // The side strips run the full height and the upper and lower ones span just the canvas
        // width, so no corner is tinted twice. A shown.x of -100 gives a left strip 100 wide; a
        // side with no margin comes out empty and is skipped.
        const Rect strips[4] = {{x0, y0, -x0, shown.h},
                                {kCanvasWidth, y0, x1 - kCanvasWidth, shown.h},
                                {0, y0, kCanvasWidth, -y0},
                                {0, kCanvasHeight, kCanvasWidth, y1 - kCanvasHeight}};
        for (const Rect& r : strips) {
            if (r.w <= 0 || r.h <= 0) continue;
            const Vec2 p[4] = {
                {r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
            b.quad(0, p, uv, cs, nullptr);
        }
    };
    float now = static_cast<float>(clock.time());
    for (GameObject* g : sprites) {
        SpriteRenderer& s = *g->sprite();
        TextureId tex = s.texture;
        // The frame follows from the clock alone, so sprites with equal timing stay in step. With
        // 4 frames of 0.1 at time 0.75, 7 whole frames have passed and 7 % 4 shows frame 3. The
        // lower bound of 0.01 prevents a division by zero.
        if (s.frameCount > 0)
            tex = s.frames[static_cast<int>(now / std::max(0.01f, s.frameTime)) % s.frameCount];
        Color c = s.color;
        if (s.colourCycle) c = mul(c, hue(now * 0.35f));
        float hx = s.size.x / 2, hy = s.size.y / 2;
        Vec3 local[4] = {{-hx, hy, 0}, {hx, hy, 0}, {hx, -hy, 0}, {-hx, -hy, 0}};
        Vec2 p[4];
        for (int i = 0; i < 4; ++i) {
            Vec3 wp = g->transformPoint(local[i]);
            p[i] = {kCanvasWidth / 2 + (wp.x - centre.x) * k,
                    kCanvasHeight / 2 - (wp.y - centre.y) * k};
            // Tile edges are rounded to whole output pixels, so neighbours that share an edge land
            // on the same column with no gap between them. At scale 1.5, x = 10.2 becomes 15.3,
            // rounds to 15 and returns as 10.
            if (s.tile) p[i].x = std::round(p[i].x * outputScale) / outputScale;
        }
        const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const Color cs[4] = {c, c, c, c};
        if (!s.scenery) {
            coverBeyond();
            b.quad(tex, p, uv, cs, beyond ? &view : nullptr);
            continue;
        }
        b.quad(tex, p, uv, cs, nullptr);
        if (beyond) mirrorBeyond(b, tex, p, uv, cs, shown);
    }
    // Needed when no sprite but scenery was drawn, as the loop then never reached the call.
    coverBeyond();
}

// Gives the colours in the corner order the quads use: top left, top right, bottom right, bottom
// left.
void corners(const Color& base, const Gradient4& g, Color out[4]) {
    if (g.enabled) {
        out[0] = mul(base, g.topLeft);
        out[1] = mul(base, g.topRight);
        out[2] = mul(base, g.bottomRight);
        out[3] = mul(base, g.bottomLeft);
    } else {
        out[0] = out[1] = out[2] = out[3] = base;
    }
}

// Here s runs from left to right and t from top to bottom. Since the corners go round, the lower
// edge mixes from c[3] to c[2]; s = 1, t = 1 gives c[2], the bottom right.
Color bilinear(const Color c[4], float s, float t) {
    auto mixed = [](const Color& a, const Color& b, float k) {
        return Color{a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
                     a.a + (b.a - a.a) * k};
    };
    return mixed(mixed(c[0], c[1], s), mixed(c[3], c[2], s), t);
}

// An image as quads: one for a plain one, nine for one whose texture keeps a border (its
// corners keep their size, its edges stretch one way and its middle both). Only the left
// `fill` of the rectangle is drawn. `place` turns canvas units into canvas pixels.
template <class Place>
void imageQuads(Builder& b, TextureId texture, Rect r, float fill, const Color corners[4],
                const Rect* clip, Place place) {
    const TextureData* data = texture ? Resources::get().texture(texture) : nullptr;
    const float border = data ? float(data->border) : 0;
    // Column and row edges (rows from the top down); with no border the outer cells are
    // empty and the middle one is the whole image.
    float xs[4] = {r.x, r.x, r.x + r.w, r.x + r.w}, us[4] = {0, 0, 1, 1};
    float ys[4] = {r.y + r.h, r.y + r.h, r.y, r.y}, vs[4] = {0, 0, 1, 1};
    if (border > 0 && data->width > 0 && data->height > 0) {
        // Each border takes at most half the rectangle: a border of 16 on a width of 20 becomes
        // 10, which leaves the middle column empty. The texture coordinates below keep the full
        // border, so the corners shrink instead of being cut.
        const float bx = std::min(border, r.w / 2), by = std::min(border, r.h / 2);
        xs[1] = r.x + bx, xs[2] = r.x + r.w - bx;
        us[1] = border / float(data->width), us[2] = 1 - us[1];
        ys[1] = r.y + r.h - by, ys[2] = r.y + by;
        vs[1] = border / float(data->height), vs[2] = 1 - vs[1];
    }
    const float fillX = r.x + r.w * fill;
    for (int row = 0; row < 3; ++row) {
        const float top = ys[row], bottom = ys[row + 1];
        if (top <= bottom) continue;
        for (int col = 0; col < 3; ++col) {
            float x0 = xs[col], x1 = xs[col + 1], u0 = us[col], u1 = us[col + 1];
            if (x1 <= x0 || x0 >= fillX) continue;
            if (x1 > fillX) {
                // The texture is cut at the same share as the cell, so a partly filled image is
                // cropped, not squeezed. A cell from 0 to 100 with fillX at 25 keeps a quarter of
                // its u range.
                u1 = u0 + (u1 - u0) * (fillX - x0) / (x1 - x0);
                x1 = fillX;
            }
            const Vec2 q[4] = {{x0, top}, {x1, top}, {x1, bottom}, {x0, bottom}};
            const Vec2 uv[4] = {{u0, vs[row]}, {u1, vs[row]}, {u1, vs[row + 1]}, {u0, vs[row + 1]}};
            Vec2 p[4];
            Color cs[4];
            for (int i = 0; i < 4; ++i) {
                p[i] = place(q[i]);
                // Colours are taken by position in the whole rectangle, so a gradient runs on
                // across the cells and does not shift when the fill changes.
                cs[i] = bilinear(corners, r.w > 0 ? (q[i].x - r.x) / r.w : 0,
                                 r.h > 0 ? (r.y + r.h - q[i].y) / r.h : 0);
            }
            b.quad(texture, p, uv, cs, clip);
        }
    }
}

// Best fit: the largest size down to the text's minimum at which it fits its rectangle,
// then as much of it as fits, ended by an ellipsis.
// The text shown goes to `text` (whose memory is reused from frame to frame); the size
// is returned.
float fitText(const Font& font, const UIText& t, Rect box, std::string& text) {
    text.assign(t.text());
    float size = t.fontSize;
    if (!t.bestFit || box.w <= 0 || box.h <= 0) return size;
    const Vec2 m = font.measure(text, size);
    // The tighter direction decides: text 200 wide in a box 100 wide gives 0.5, so size 40 becomes
    // 20, or 24 if that is the minimum. An empty measure counts as 1 and asks for no shrinking.
    const float fit = std::min(m.x > 0 ? box.w / m.x : 1.0f, m.y > 0 ? box.h / m.y : 1.0f);
    if (fit >= 1) return size;
    const float smallest = std::min(size, std::max(t.minFontSize, 1.0f));
    size = std::max(smallest, size * fit);
    if (font.measure(text, size).x <= box.w) return size;
    static constexpr std::string_view kEllipsis = "\u2026";
    while (!text.empty()) {
        // Drop one whole character, never half of a UTF-8 sequence.
        std::size_t cut = text.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text.erase(cut);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        if (font.measure(text + std::string(kEllipsis), size).x <= box.w) break;
    }
    // Reached with the text shortened until it fits with the ellipsis, or emptied, in which case
    // the ellipsis stands alone.
    text += kEllipsis;
    return size;
}

// The bounds of the vertices added since firstVertex, or an empty rectangle when there are none,
// which keeps the starting extremes out of the result.
Rect inkOf(const DrawList& out, std::size_t firstVertex) {
    if (out.vertices.size() <= firstVertex) return {};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (std::size_t i = firstVertex; i < out.vertices.size(); ++i) {
        const Vertex& v = out.vertices[i];
        x0 = std::min(x0, v.x), y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// The record of what was drawn, filled afresh every frame; records no longer needed wait
// in a spare list with their strings, so that a steady frame allocates none.
UiDrawn& UiRecords::next(std::vector<UiDrawn>& layout) {
    if (spare_.empty()) spare_.emplace_back();
    layout.push_back(std::move(spare_.back()));
    spare_.pop_back();
    UiDrawn& d = layout.back();
    // The strings are taken out before the record is reset and put back cleared, so every field
    // starts at its default while the strings can keep their memory. The returned reference holds
    // until `layout` grows again.
    std::string name = std::move(d.name), shown = std::move(d.shownText);
    d = UiDrawn{};
    name.clear();
    shown.clear();
    d.name = std::move(name);
    d.shownText = std::move(shown);
    return d;
}

void UiRecords::recycle(std::vector<UiDrawn>& layout) {
    while (!layout.empty()) {
        spare_.push_back(std::move(layout.back()));
        layout.pop_back();
    }
}

namespace {

void drawUi(const World& world, UiLayout& ui, Builder& b, const Font* font,
            std::vector<UiDrawn>& layout, UiRecords& records) {
    // Last frame's records must go back to the spare list before new ones are asked for; otherwise
    // they would stay in the layout and the spares would run out.
    records.recycle(layout);
    auto drawOne = [&](GameObject& g, CanvasLayer layer) {
        UIImage* img = g.image();
        UIText* txt = g.text();
        bool bar = g.scrollBar() != nullptr;
        // An object with nothing to draw leaves no record. Text counts only when there is a font.
        if (!(img && img->enabled) && !(txt && txt->enabled && font)) return;
        UiPlacement pl = ui.place(g);
        Rect clip = toPixels(pl.clip);
        const Rect* clipPtr = pl.clipped ? &clip : nullptr;
        UiDrawn& drawn = records.next(layout);
        drawn.object = ObjAccess::handle(g);
        drawn.name.assign(g.name());
        drawn.layer = layer;
        drawn.rect = toPixels(pl.rect);
        drawn.clipped = pl.clipped;
        drawn.clip = clip;
        if (img && img->enabled) {
            drawn.image = true;
            // Marks an image that hides what lies behind it from input: a raycast target, more
            // than faintly opaque, whose unrotated rectangle spans the whole canvas.
            drawn.cover = img->raycastTarget && img->color.a > 0.3f && pl.rect.x <= 0 &&
                          pl.rect.y <= 0 && pl.rect.x + pl.rect.w >= kCanvasWidth &&
                          pl.rect.y + pl.rect.h >= kCanvasHeight;
            // A scroll bar's size takes precedence over the image's own fill.
            float fill = bar           ? clamp01(g.scrollBar()->size)
                         : img->filled ? clamp01(img->fillAmount)
                                       : 1.0f;
            if (fill > 0) {
                const float a = pl.rotationDegrees * 3.14159265f / 180.0f;
                const float cosA = std::cos(a), sinA = std::sin(a);
                // Turns about the pivot while y still points up, then flips to pixels, so a
                // positive angle turns counter-clockwise on the screen.
                auto place = [&](Vec2 q) {
                    Vec2 d = q - pl.pivotPoint;
                    return toPixels(pl.pivotPoint +
                                    Vec2{d.x * cosA - d.y * sinA, d.x * sinA + d.y * cosA});
                };
                Color base = img->color;
                if (UIButton* btn = g.button(); btn && !btn->interactable)
                    base = mul(base, btn->disabledTint);
                Color cs[4];
                corners(base, img->gradient, cs);
                imageQuads(b, img->texture, pl.rect, fill, cs, clipPtr, place);
            }
        }
        if (txt && txt->enabled && font && !txt->text().empty()) {
            Color cs[4];
            corners(txt->color, txt->gradient, cs);
            const Rect box = toPixels(pl.rect);
            const float size = fitText(*font, *txt, box, drawn.shownText);
            // Taken before the font draws: inkOf and textFrom use them to tell this text from what
            // was there.
            std::size_t first = b.out().vertices.size(), firstCmd = b.out().commands.size();
            font->draw(b.out(), drawn.shownText, box, size, txt->alignment, cs);
            drawn.text = true;
            drawn.ink = inkOf(b.out(), first);
            drawn.shownSize = size;
            b.textFrom(first, firstCmd, clipPtr);
        }
    };
    ui.visitInOrder(world.activeObjects(), std::ref(drawOne));
}

}  // namespace

void Drawing::build(DrawList& out, const Font* font) {
    out.clear();
    out.shown = toPixels(viewport_.screenArea());
    Builder b(out);
    // The smaller of the two ratios, so the canvas at this scale fits the screen in both
    // directions.
    const float outputScale =
        std::min(viewport_.screenWidth() / kCanvasWidth, viewport_.screenHeight() / kCanvasHeight);
    if (font) {
        font->beginFrame();
        font->setOutputScale(outputScale);
    }
    drawSprites(world_, clock_, sprites_, b, outputScale);
    drawUi(world_, layout_, b, font, lastUiLayout_, uiRecords_);
    focus_.draw(world_.activeObjects(), clock_.unscaledTime(), out);

    std::vector<GuiLabel>& labels = labels_;
    labels.clear();
    // Labels made in onGUI are gathered into this buffer while the scripts run and drawn
    // afterwards.
    guiLabels_.collectInto(&labels);
    world_.forEachActiveScript([](Script& s) {
        if (!s.enabled() || !ObjAccess::started(s)) return;
        // Names the script and call for a fatal message, until the lambda returns.
        Delivering d(s, "onGUI");
        s.onGUI();
    });
    // Must come before the return below, so that the buffer is withdrawn without a font too. The
    // scripts have had their onGUI calls either way.
    guiLabels_.collectInto(nullptr);
    if (!font) return;
    // Labels are placed in screen pixels and scaled to the canvas: on a screen twice the canvas
    // width, sx is 0.5 and x = 200 becomes 100. The font size follows the height.
    float sx = kCanvasWidth / float(viewport_.screenWidth()),
          sy = kCanvasHeight / float(viewport_.screenHeight());
    for (auto& l : labels) {
        Rect area{l.area.x * sx, l.area.y * sy, l.area.w * sx, l.area.h * sy};
        const Color c[4] = {l.style.textColor, l.style.textColor, l.style.textColor,
                            l.style.textColor};
        std::size_t first = out.vertices.size(), firstCmd = out.commands.size();
        font->draw(out, l.text, area, l.style.fontSize * sy, l.style.alignment, c);
        // Label records join the same layout after those of the UI, matching the order in which
        // they are painted.
        UiDrawn& drawn = uiRecords_.next(lastUiLayout_);
        drawn.name.assign("GUI label");
        drawn.layer = CanvasLayer::Overlay;
        drawn.rect = area;
        drawn.text = true;
        drawn.shownText.assign(l.text);
        drawn.shownSize = l.style.fontSize * sy;
        drawn.ink = inkOf(out, first);
        b.textFrom(first, firstCmd, nullptr);
    }
}

}  // namespace zv::engine
