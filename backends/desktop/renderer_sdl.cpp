/*
 * Turns one engine draw list into SDL geometry calls. Each frame, draw fits the 16:9 view into the
 * output, paints the bars and the background, scales the vertices to output pixels and sends the
 * commands in list order, joining neighbours where it can. Textures are uploaded when first drawn
 * and kept by id, so later frames reuse them until their pixel data changes. The SDL renderer must
 * still exist when this object is destroyed, because the destructor frees the textures made from
 * it.
 */
#include "backends/desktop/renderer_sdl.h"

#include <algorithm>
#include <cmath>

#include "engine/resources.h"
#include "platform/ui.h"

namespace zv::desktop {
namespace {

// Clamping first keeps the cast in range; adding 0.5 rounds to nearest, so 0.5 becomes 128 rather
// than 127.
Uint8 channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color toSDL(const Color& c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// The rectangles of two unclipped commands are not compared, so leftover values there do not split
// a batch.
bool sameClip(const engine::DrawCommand& a, const engine::DrawCommand& b) {
    if (a.clipped != b.clipped) return false;
    if (!a.clipped) return true;
    return a.clip.x == b.clip.x && a.clip.y == b.clip.y && a.clip.w == b.clip.w &&
           a.clip.h == b.clip.h;
}

}  // namespace

// Tries the full width first: 1920×1200 gives a height of 1080 and bars of 60 above and below.
// When that is too tall the height decides: 2560×1080 gives a width of 1920 and bars of 320 at the
// sides. The minimum of 1 keeps outputToCanvas from dividing by zero on an empty output.
SDL_Rect letterbox(int outputWidth, int outputHeight) {
    int w = outputWidth, h = outputWidth * 9 / 16;
    if (h > outputHeight) {
        h = outputHeight;
        w = outputHeight * 16 / 9;
    }
    return {(outputWidth - w) / 2, (outputHeight - h) / 2, std::max(w, 1), std::max(h, 1)};
}

// The inverse of the scaling in draw. Points in the bars are not clamped: they come out below zero
// or beyond the canvas size.
Vec2 outputToCanvas(const SDL_Rect& viewport, float x, float y) {
    return {(x - viewport.x) * kCanvasWidth / viewport.w,
            (y - viewport.y) * kCanvasHeight / viewport.h};
}

Renderer::~Renderer() {
    for (auto& [id, slot] : textures_) SDL_DestroyTexture(slot.texture);
}

SDL_Rect Renderer::viewport() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return letterbox(w, h);
}

SDL_Texture* Renderer::upload(Uploaded& slot, const engine::TextureData& data) {
    if (slot.texture && slot.pixels == data.rgba.data() && slot.width == data.width &&
        slot.height == data.height) {
        // Same buffer and size but a new revision means the pixels were edited in place, so the
        // existing texture is refilled instead of rebuilt.
        if (slot.revision != data.revision) {
            SDL_UpdateTexture(slot.texture, nullptr, data.rgba.data(), data.width * 4);
            slot.revision = data.revision;
        }
        return slot.texture;
    }
    // The slot is emptied before the checks below, so a failed upload leaves no pointer to a
    // destroyed texture and the next draw tries again.
    if (slot.texture) SDL_DestroyTexture(slot.texture);
    slot = {};
    if (data.width <= 0 || data.height <= 0 ||
        data.rgba.size() < std::size_t(data.width) * data.height * 4)
        return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       data.width, data.height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, data.rgba.data(), data.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, data.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // The pixel address is kept only to compare with later data; it is never read through.
    slot = {t, data.rgba.data(), data.width, data.height, data.revision};
    return t;
}

SDL_Texture* Renderer::texture(TextureId id, const engine::Font* font) {
    // Texture 0 is plain white: untextured geometry is exactly that.
    if (id == 0) return nullptr;
    const engine::TextureData* data = nullptr;
    if (engine::isFontPage(id)) {
        if (font) data = font->page(static_cast<int>(id - engine::kFontTexture));
    } else {
        data = engine::Resources::get().texture(id);
    }
    if (!data) return nullptr;
    return upload(textures_[id], *data);
}

void Renderer::draw(const engine::DrawList& list, const engine::Font* font) {
    const SDL_Rect view = viewport();
    // A clip left from earlier drawing would cut the background fill.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Color clear = toSDL(list.clearColor);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderFillRect(renderer_, &view);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    const float sx = float(view.w) / kCanvasWidth, sy = float(view.h) / kCanvasHeight;
    vertices_.resize(list.vertices.size());
    for (std::size_t i = 0; i < list.vertices.size(); ++i) {
        const engine::Vertex& v = list.vertices[i];
        vertices_[i] = {{view.x + v.x * sx, view.y + v.y * sy}, toSDL(v.color), {v.u, v.v}};
    }

    const auto& commands = list.commands;
    const int total = static_cast<int>(vertices_.size());
    for (std::size_t i = 0; i < commands.size();) {
        // Neighbouring commands that differ in nothing but their vertices go out as one call.
        const engine::DrawCommand& first = commands[i];
        int end = first.firstVertex + first.vertexCount;
        std::size_t next = i + 1;
        // Only commands whose vertices follow on directly can join: 0 to 5 and 6 to 11 go out as
        // one call of 12.
        while (next < commands.size() && commands[next].texture == first.texture &&
               commands[next].firstVertex == end && sameClip(commands[next], first)) {
            end += commands[next].vertexCount;
            ++next;
        }
        // A range reaching outside the vertex list is cut to it, and an incomplete last triangle
        // is dropped.
        const int start = std::clamp(first.firstVertex, 0, total);
        int count = std::clamp(end, start, total) - start;
        count -= count % 3;
        i = next;
        if (count == 0) continue;

        SDL_Rect clip = view;
        if (first.clipped) {
            const Rect& c = first.clip;
            // Rounding outwards keeps partly covered edge pixels: edges at 10.4 and 15.4 give 10
            // to 16.
            int x0 = int(std::floor(view.x + c.x * sx)), y0 = int(std::floor(view.y + c.y * sy));
            int x1 = int(std::ceil(view.x + (c.x + c.w) * sx));
            int y1 = int(std::ceil(view.y + (c.y + c.h) * sy));
            SDL_Rect wanted{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
            if (!SDL_IntersectRect(&wanted, &view, &clip)) continue;
        }
        // Set for unclipped commands too, where it is the whole view, so that nothing spills into
        // the bars.
        SDL_RenderSetClipRect(renderer_, &clip);
        SDL_Texture* tex = texture(first.texture, font);
        if (first.texture != 0 && !tex) continue;  // unknown art draws nothing, not white boxes
        SDL_RenderGeometry(renderer_, tex, vertices_.data() + start, count, nullptr, 0);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace zv::desktop
