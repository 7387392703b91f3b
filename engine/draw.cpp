// The draw list: world sprites under the camera, then the UI, then GUI labels.

#include <algorithm>
#include <cmath>

#include "engine/internal.h"
#include "platform/sprite.h"
#include "platform/time.h"

namespace zv::engine {

namespace {

Color mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color hue(float h) {
    h = h - std::floor(h);
    float r = std::clamp(std::fabs(h * 6 - 3) - 1, 0.0f, 1.0f);
    float g = std::clamp(2 - std::fabs(h * 6 - 2), 0.0f, 1.0f);
    float b = std::clamp(2 - std::fabs(h * 6 - 4), 0.0f, 1.0f);
    return {r, g, b, 1};
}

class Builder {
  public:
    explicit Builder(DrawList& out) : out_(out) {}

    void quad(TextureId texture, const Vec2 p[4], const Vec2 uv[4], const Color c[4],
              const Rect* clip) {
        DrawCommand* cmd = out_.commands.empty() ? nullptr : &out_.commands.back();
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
        for (int i : order) out_.vertices.push_back({p[i].x, p[i].y, uv[i].x, uv[i].y, c[i]});
        cmd->vertexCount += 6;
    }

    // Marks where text was appended by the font so that it gets its own command.
    void textFrom(std::size_t firstVertex, std::size_t firstCommand, const Rect* clip) {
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
    return {r.x, kCanvasHeight - (r.y + r.h), r.w, r.h};
}

void drawSprites(Engine::Impl& w, Builder& b) {
    GameObject* cam = nullptr;
    for (GameObject* g : w.live)
        if (g->camera() && g->activeInHierarchy()) {
            cam = g;
            break;
        }
    Vec3 centre = cam ? cam->position() : Vec3{};
    float halfHeight = cam ? cam->camera()->halfHeight : 5;
    b.out().clearColor = cam ? cam->camera()->background : Color::rgb(0, 0, 0);
    float k = (kCanvasHeight / 2) / halfHeight;

    thread_local std::vector<GameObject*> sprites;
    sprites.clear();
    for (GameObject* g : w.live)
        if (g->sprite() && g->sprite()->enabled && g->activeInHierarchy()) sprites.push_back(g);
    std::stable_sort(sprites.begin(), sprites.end(), [](GameObject* a, GameObject* c) {
        return a->sprite()->sortingOrder < c->sprite()->sortingOrder;
    });
    float now = static_cast<float>(w.clock.time);
    for (GameObject* g : sprites) {
        SpriteRenderer& s = *g->sprite();
        TextureId tex = s.texture;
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
        }
        const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const Color cs[4] = {c, c, c, c};
        b.quad(tex, p, uv, cs, nullptr);
    }
}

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

void drawUi(Engine::Impl& w, Builder& b, const Font* font) {
    visitUiInOrder(w, [&](GameObject& g) {
        UIImage* img = g.image();
        UIText* txt = g.text();
        bool bar = g.scrollBar() != nullptr;
        if (!(img && img->enabled) && !(txt && txt->enabled && font)) return;
        UiPlacement pl = placeUi(g);
        Rect clip = toPixels(pl.clip);
        const Rect* clipPtr = pl.clipped ? &clip : nullptr;
        if (img && img->enabled) {
            float fill = bar           ? clamp01(g.scrollBar()->size)
                         : img->filled ? clamp01(img->fillAmount)
                                       : 1.0f;
            if (fill > 0) {
                Rect r = pl.rect;
                Vec2 q[4] = {{r.x, r.y + r.h},
                             {r.x + r.w * fill, r.y + r.h},
                             {r.x + r.w * fill, r.y},
                             {r.x, r.y}};
                float a = pl.rotationDegrees * 3.14159265f / 180.0f;
                Vec2 p[4];
                for (int i = 0; i < 4; ++i) {
                    Vec2 d = q[i] - pl.pivotPoint;
                    Vec2 rot{d.x * std::cos(a) - d.y * std::sin(a),
                             d.x * std::sin(a) + d.y * std::cos(a)};
                    p[i] = toPixels(pl.pivotPoint + rot);
                }
                const Vec2 uv[4] = {{0, 0}, {fill, 0}, {fill, 1}, {0, 1}};
                Color base = img->color;
                if (UIButton* btn = g.button(); btn && !btn->interactable)
                    base = mul(base, btn->disabledTint);
                Color cs[4];
                corners(base, img->gradient, cs);
                b.quad(img->texture, p, uv, cs, clipPtr);
            }
        }
        if (txt && txt->enabled && font && !txt->text().empty()) {
            Color cs[4];
            corners(txt->color, txt->gradient, cs);
            std::size_t first = b.out().vertices.size(), firstCmd = b.out().commands.size();
            font->draw(b.out(), txt->text(), toPixels(pl.rect), txt->fontSize, txt->alignment, cs);
            b.textFrom(first, firstCmd, clipPtr);
        }
    });
}

}  // namespace

void Engine::buildDrawList(DrawList& out) {
    out.clear();
    Builder b(out);
    drawSprites(*impl_, b);
    drawUi(*impl_, b, font_.get());

    std::vector<GuiLabel> labels;
    impl_->guiLabels = &labels;
    impl_->forEachActiveScript([](Script& s) {
        if (!s.enabled() || !ObjAccess::started(s)) return;
        Delivering d(s, "onGUI");
        s.onGUI();
    });
    impl_->guiLabels = nullptr;
    if (!font_) return;
    float sx = kCanvasWidth / float(screenWidth_), sy = kCanvasHeight / float(screenHeight_);
    for (auto& l : labels) {
        Rect area{l.area.x * sx, l.area.y * sy, l.area.w * sx, l.area.h * sy};
        const Color c[4] = {l.style.textColor, l.style.textColor, l.style.textColor,
                            l.style.textColor};
        std::size_t first = out.vertices.size(), firstCmd = out.commands.size();
        font_->draw(out, l.text, area, l.style.fontSize * sy, l.style.alignment, c);
        b.textFrom(first, firstCmd, nullptr);
    }
}

}  // namespace zv::engine
