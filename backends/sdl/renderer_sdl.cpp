#include "backends/sdl/renderer_sdl.h"

#if !defined(__EMSCRIPTEN__)
#include <SDL_opengl.h>
#endif

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/resources.h"
#include "platform/ui.h"

namespace zv::desktop {
namespace {

Uint8 channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color toSDL(const Color& c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

bool sameClip(const engine::DrawCommand& a, const engine::DrawCommand& b) {
    if (a.clipped != b.clipped) return false;
    if (!a.clipped) return true;
    return a.clip.x == b.clip.x && a.clip.y == b.clip.y && a.clip.w == b.clip.w &&
           a.clip.h == b.clip.h;
}

bool allOpaque(const engine::TextureData& data) {
    for (std::size_t i = 3; i < data.rgba.size(); i += 4)
        if (data.rgba[i] != 255) return false;
    return true;
}

bool samePoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y &&
           a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}

// The corners of a quad as the engine writes it (triangles 0 1 2 and 0 2 3); false for
// triangles of any other shape.
bool quadCorners(const SDL_Vertex* v, SDL_FPoint (&p)[4]) {
    if (!samePoint(v[3], v[0]) || !samePoint(v[4], v[2])) return false;
    p[0] = v[0].position;
    p[1] = v[1].position;
    p[2] = v[2].position;
    p[3] = v[5].position;
    return true;
}

bool sameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return samePoint(a, b) && a.color.r == b.color.r && a.color.g == b.color.g &&
           a.color.b == b.color.b && a.color.a == b.color.a;
}

// The corners of an upright quad (edges along the axes), else false.
bool upright(const SDL_FPoint (&p)[4]) {
    return (p[0].x == p[3].x && p[1].x == p[2].x && p[0].y == p[1].y && p[2].y == p[3].y) ||
           (p[0].x == p[1].x && p[2].x == p[3].x && p[0].y == p[3].y && p[1].y == p[2].y);
}

// The first and one past the last pixel whose centre lies in [from, to), or false when an
// edge passes through a centre, where which side gets the pixel is the driver's choice.
bool coveredPixels(float from, float to, int& first, int& end) {
    const float a = from - 0.5f, b = to - 0.5f;
    if (a == std::floor(a) || b == std::floor(b)) return false;
    first = int(std::ceil(a));
    end = int(std::ceil(b));
    return true;
}

bool isSdlSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
           (info.flags & SDL_RENDERER_SOFTWARE);
}

// Moves the edges of an upright quad to whole pixels (the nearest, and at least one pixel
// apart if it had any width): a shared edge lands on the same pixel for both quads.
void toWholePixels(SDL_Vertex* quad) {
    SDL_FPoint p[4];
    if (!quadCorners(quad, p) || !upright(p)) return;
    const auto snapped = [](float from, float to, float at) {
        float a = std::round(std::min(from, to)), b = std::round(std::max(from, to));
        if (b == a && std::max(from, to) > std::min(from, to)) b = a + 1;
        return at == std::min(from, to) ? a : b;
    };
    const float x0 = p[0].x, x1 = p[2].x, y0 = p[0].y, y1 = p[2].y;
    for (int i = 0; i < 6; ++i) {
        quad[i].position.x = snapped(x0, x1, quad[i].position.x);
        quad[i].position.y = snapped(y0, y1, quad[i].position.y);
    }
}

// `colour` blended over `area` of a surface of 32-bit pixels as SDL_BLENDMODE_BLEND does:
// each colour channel c·a + d·(1 − a), alpha a + d·(1 − a), rounded to the nearest. Written
// for the compiler to do sixteen bytes at a time: SDL's own blended fill takes several times
// longer, which on a screen dimmed under a panel is most of a frame.
void blendRect(SDL_Surface* surface, const SDL_Rect& area, SDL_Color colour) {
    const std::uint16_t a = colour.a, keep = 255 - a;
    const Uint32 pixel = SDL_MapRGBA(surface->format, colour.r, colour.g, colour.b, 255);
    // What each byte of four pixels tends to, times a, plus a half for the rounding.
    std::uint16_t towards[16];
    for (int i = 0; i < 16; ++i)
        towards[i] = std::uint16_t(reinterpret_cast<const std::uint8_t*>(&pixel)[i % 4] * a + 128);
    const auto blend = [&](std::uint8_t* bytes, int i) {
        const std::uint16_t t = std::uint16_t(bytes[i] * keep + towards[i % 16]);
        bytes[i] = std::uint8_t((t + (t >> 8)) >> 8);
    };
    for (int y = area.y; y < area.y + area.h; ++y) {
        std::uint8_t* row = static_cast<std::uint8_t*>(surface->pixels) +
                            std::size_t(y) * surface->pitch + std::size_t(area.x) * 4;
        const int bytes = area.w * 4;
        int i = 0;
        for (; i + 16 <= bytes; i += 16)
            for (int k = 0; k < 16; ++k) blend(row + i, k);
        for (; i < bytes; ++i) blend(row, i);
    }
}

std::uint64_t mixed(std::uint64_t hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    return hash;
}

// How long a kept quad that is no longer drawn stays, in frames: a panel that scrolls out
// and comes back round finds it still there.
constexpr std::uint64_t kKeptFrames = 180;

// A page is drawn by the browser's WebGL, never by a software driver the renderer could
// tell: it leaves the kept quads' code out.
#if defined(__EMSCRIPTEN__)
constexpr bool kCanKeepStillArt = false;
#else
constexpr bool kCanKeepStillArt = true;
#endif

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

bool drawnBySoftwareGL(SDL_Renderer* renderer) {
#if defined(__EMSCRIPTEN__)
    (void)renderer;
    return false;
#else
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::string_view(info.name).rfind("opengl", 0) != 0 || !SDL_GL_GetCurrentContext())
        return false;
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
    if (!name) return false;
    const std::string_view named(reinterpret_cast<const char*>(name));
    for (std::string_view software :
         {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"})
        if (named.find(software) != std::string_view::npos) return true;
    return false;
#endif
}

bool drawnOnTheProcessor(SDL_Renderer* renderer) {
    return isSdlSoftware(renderer) || drawnBySoftwareGL(renderer);
}

SDL_Rect letterbox(int outputWidth, int outputHeight) {
    int w = outputWidth, h = outputWidth * 9 / 16;
    if (h > outputHeight) {
        h = outputHeight;
        w = outputHeight * 16 / 9;
    }
    return {(outputWidth - w) / 2, (outputHeight - h) / 2, std::max(w, 1), std::max(h, 1)};
}

Vec2 outputToCanvas(const SDL_Rect& viewport, float x, float y) {
    return {(x - viewport.x) * kCanvasWidth / viewport.w,
            (y - viewport.y) * kCanvasHeight / viewport.h};
}

Renderer::Renderer(SDL_Renderer* renderer)
    : renderer_(renderer), sdlSoftware_(isSdlSoftware(renderer)) {
    // Art in the layout of a window's pixels is blended by SDL's own fast loops; in any
    // other it takes a general one, pixel by pixel, several times slower.
    if (sdlSoftware_) artFormat_ = SDL_PIXELFORMAT_ARGB8888;
}

// Opaque art copied into pixels of its own layout is a copy of rows; into any other, even one
// that differs only by an alpha byte, SDL converts it pixel by pixel.
Uint32 Renderer::formatFor(bool opaque) const {
    if (!sdlSoftware_ || !opaque) return artFormat_;
    Uint32 output = SDL_PIXELFORMAT_UNKNOWN;
    if (SDL_Surface* surface = drawsInto_ ? drawsInto_() : nullptr)
        output = surface->format->format;
    else if (SDL_Window* window = SDL_RenderGetWindow(renderer_))
        output = SDL_GetWindowPixelFormat(window);
    const bool plain = output != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(output) == 4 &&
                       !SDL_ISPIXELFORMAT_ALPHA(output) && !SDL_ISPIXELFORMAT_INDEXED(output);
    return plain ? output : artFormat_;
}

void Renderer::fill(SDL_Texture* texture, Uint32 format, const engine::TextureData& data) {
    if (format == SDL_PIXELFORMAT_RGBA32) {
        SDL_UpdateTexture(texture, nullptr, data.rgba.data(), data.width * 4);
        return;
    }
    converted_.resize(data.rgba.size());
    SDL_ConvertPixels(data.width, data.height, SDL_PIXELFORMAT_RGBA32, data.rgba.data(),
                      data.width * 4, format, converted_.data(), data.width * 4);
    SDL_UpdateTexture(texture, nullptr, converted_.data(), data.width * 4);
}

Renderer::~Renderer() {
    for (auto& [id, slot] : textures_) SDL_DestroyTexture(slot.texture);
    targetsLost();
}

void Renderer::targetsLost() {
    for (auto& [key, kept] : kept_)
        if (kept.texture) SDL_DestroyTexture(kept.texture);
    kept_.clear();
    keptTexels_ = 0;
    seenBefore_.clear();
    seenNow_.clear();
}

SDL_Rect Renderer::viewport() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return letterbox(w, h);
}

Renderer::Uploaded* Renderer::upload(Uploaded& slot, const engine::TextureData& data) {
    if (slot.texture && slot.pixels == data.rgba.data() && slot.width == data.width &&
        slot.height == data.height) {
        if (slot.revision == data.revision) return &slot;
        // New pixels in the same place keep their texture while they keep its layout.
        const bool opaque = allOpaque(data);
        if (formatFor(opaque) == slot.format) {
            fill(slot.texture, slot.format, data);
            slot.revision = data.revision;
            slot.upload = ++uploads_;
            slot.opaque = opaque;
            return &slot;
        }
    }
    if (slot.texture) SDL_DestroyTexture(slot.texture);
    slot = {};
    if (data.width <= 0 || data.height <= 0 ||
        data.rgba.size() < std::size_t(data.width) * data.height * 4)
        return nullptr;
    const bool opaque = allOpaque(data);
    const Uint32 format = formatFor(opaque);
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, data.width, data.height);
    if (!t) return nullptr;
    fill(t, format, data);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, data.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    slot.texture = t;
    slot.pixels = data.rgba.data();
    slot.width = data.width;
    slot.height = data.height;
    slot.revision = data.revision;
    slot.upload = ++uploads_;
    slot.opaque = opaque;
    slot.format = format;
    slot.smooth = data.smooth;
    return &slot;
}

Renderer::Uploaded* Renderer::texture(TextureId id, const engine::Font* font) {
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

Renderer::ArtState Renderer::artState(TextureId id, const engine::Font* font) {
    const engine::TextureData* data = nullptr;
    if (engine::isFontPage(id))
        data = font ? font->page(static_cast<int>(id - engine::kFontTexture)) : nullptr;
    else if (id != 0)
        data = engine::Resources::get().texture(id);
    if (!data) return {nullptr, 0, nullptr};
    return {data, data->revision, data->rgba.data()};
}

bool Renderer::unchanged(const engine::DrawList& list, const engine::Font* font) const {
    const SDL_Rect view = shownArea(list);
    if (!drawn_ || !SDL_RectEquals(&view, &lastView_) ||
        list.vertices.size() != last_.vertices.size() ||
        list.commands.size() != last_.commands.size())
        return false;
    const Color& c = list.clearColor;
    const Color& lc = last_.clearColor;
    if (c.r != lc.r || c.g != lc.g || c.b != lc.b || c.a != lc.a) return false;
    for (std::size_t i = 0; i < list.vertices.size(); ++i) {
        const engine::Vertex& a = list.vertices[i];
        const engine::Vertex& b = last_.vertices[i];
        if (a.x != b.x || a.y != b.y || a.u != b.u || a.v != b.v || a.color.r != b.color.r ||
            a.color.g != b.color.g || a.color.b != b.color.b || a.color.a != b.color.a)
            return false;
    }
    for (std::size_t i = 0; i < list.commands.size(); ++i) {
        const engine::DrawCommand& a = list.commands[i];
        const engine::DrawCommand& b = last_.commands[i];
        if (a.texture != b.texture || a.firstVertex != b.firstVertex ||
            a.vertexCount != b.vertexCount || a.clipped != b.clipped ||
            (a.clipped && (a.clip.x != b.clip.x || a.clip.y != b.clip.y || a.clip.w != b.clip.w ||
                           a.clip.h != b.clip.h)))
            return false;
        if (!(artState(a.texture, font) == lastArt_[i])) return false;
    }
    return true;
}

// One clear a frame. A first batch that is opaque and covers what is shown of the canvas
// (the backdrop) hides it, so then only the bars need it; else it is the canvas's clear
// colour, and the bars of an output wider or taller than the canvas shows are filled apart.
// Where SDL's software renderer writes every pixel itself, a covered frame clears the bars
// alone; a GPU clears a whole frame for next to nothing, and one that draws in tiles would
// otherwise read the last frame back in first.
void Renderer::clearFrame(const engine::DrawList& list, const SDL_Rect& view, bool covered) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (!covered || !sdlSoftware_) {
        const SDL_Color clear = covered ? SDL_Color{0, 0, 0, 255} : toSDL(list.clearColor);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
        SDL_RenderClear(renderer_);
        if (covered) return;
    }
    if (contains(view, {0, 0, w, h})) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    const SDL_Rect bars[4] = {{0, 0, w, view.y},
                              {0, view.y + view.h, w, h - view.y - view.h},
                              {0, view.y, view.x, view.h},
                              {view.x + view.w, view.y, w - view.x - view.w, view.h}};
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
}

bool Renderer::opaque(const Uploaded* art, int start, int count) const {
    if (art && !art->opaque) return false;
    for (int i = start; i < start + count; ++i)
        if (vertices_[i].color.a != 255) return false;
    return true;
}

bool Renderer::covers(const Uploaded* art, int start, int count, const SDL_Rect& clip,
                      const SDL_Rect& view) const {
    if (!contains(clip, view) || count % 6 != 0 || !opaque(art, start, count)) return false;
    for (int k = start; k < start + count; k += 6) {
        SDL_FPoint p[4];
        if (!quadCorners(vertices_.data() + k, p)) return false;
        if (!upright(p)) continue;
        const float x0 = std::min(p[0].x, p[2].x), x1 = std::max(p[0].x, p[2].x);
        const float y0 = std::min(p[0].y, p[2].y), y1 = std::max(p[0].y, p[2].y);
        if (x0 <= view.x && y0 <= view.y && x1 >= view.x + view.w && y1 >= view.y + view.h)
            return true;
    }
    return false;
}

// Draws vertices [start, start + count) with `art`. Opaque art under opaque vertex colours
// is written without blending: the same pixels for less work.
void Renderer::drawBatch(Uploaded* art, int start, int count, const SDL_Rect& clip) {
    if (!art && blendPlain(start, count, clip)) return;
    const bool solid = opaque(art, start, count);
    const SDL_BlendMode mode = solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (!art) {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    } else if (art->blend != mode) {
        SDL_SetTextureBlendMode(art->texture, mode);
        art->blend = mode;
    }
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_RenderGeometry(renderer_, art ? art->texture : nullptr, vertices_.data() + start, count,
                       nullptr, 0);
}

// Untextured quads of one colour each, all upright, blended straight into the output's
// pixels; false, having drawn nothing, for any other batch or without a surface to draw in.
bool Renderer::blendPlain(int start, int count, const SDL_Rect& clip) {
    SDL_Surface* surface = sdlSoftware_ && drawsInto_ ? drawsInto_() : nullptr;
    if (!surface || surface->format->BytesPerPixel != 4 || count % 6 != 0) return false;
    for (int q = start; q < start + count; q += 6) {
        SDL_FPoint p[4];
        if (!quadCorners(vertices_.data() + q, p) || !upright(p)) return false;
        for (int i = 1; i < 6; ++i) {
            const SDL_Color& a = vertices_[q].color;
            const SDL_Color& b = vertices_[q + i].color;
            if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) return false;
        }
    }
    // What SDL has queued lands first.
    SDL_RenderFlush(renderer_);
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    SDL_Rect area;
    if (!SDL_IntersectRect(&clip, &whole, &area)) return true;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    for (int q = start; q < start + count; q += 6) {
        // Its edges are whole pixels already (toWholePixels); far off the output is as good
        // as anywhere off it.
        const SDL_Vertex& corner = vertices_[q];
        const SDL_Vertex& opposite = vertices_[q + 2];
        const auto pixel = [](float a, float b, bool low) {
            return int(std::clamp(low ? std::min(a, b) : std::max(a, b), -1e6f, 1e6f));
        };
        const int x0 = pixel(corner.position.x, opposite.position.x, true);
        const int x1 = pixel(corner.position.x, opposite.position.x, false);
        const int y0 = pixel(corner.position.y, opposite.position.y, true);
        const int y1 = pixel(corner.position.y, opposite.position.y, false);
        const SDL_Rect quad{x0, y0, x1 - x0, y1 - y0};
        SDL_Rect drawn;
        if (SDL_IntersectRect(&quad, &area, &drawn)) blendRect(surface, drawn, corner.color);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

// A copy of the quad at `at` (relative to its rectangle of `width` × `height` pixels), made
// now; null when the output cannot make one or the copies would take too much memory.
Renderer::Kept* Renderer::keep(std::uint64_t key, const Uploaded& art, const SDL_Vertex* at,
                               int width, int height, bool solid) {
    const SDL_Rect view = viewport();
    const long texels = long(width) * height, screen = long(view.w) * view.h;
    if (!targetsWork_ || texels > screen * 3 / 2 || keptTexels_ + texels > screen * 3)
        return nullptr;
    Kept& k = kept_[key];
    k.art = art.upload;
    std::copy_n(at, 6, k.corners);
    k.width = width;
    k.height = height;
    k.solid = solid;
    k.usedFrame = frame_;
    // Drawn on a target of its own and read back into a plain texture: software GL drivers
    // finish all the drawing queued so far each time a frame samples a render target.
    SDL_Texture* easel =
        SDL_CreateTexture(renderer_, artFormat_, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!easel || SDL_SetRenderTarget(renderer_, easel) != 0) {
        // Drawn as it is from now on; the entry stays so that it is not tried every frame.
        if (easel) SDL_DestroyTexture(easel);
        targetsWork_ = SDL_RenderTargetSupported(renderer_);
        return &k;
    }
    // The quad's own colours, alpha and all: copied over the frame with blending, it gives
    // the pixels that drawing it there would.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(art.texture, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, art.texture, k.corners, 6, nullptr, 0);
    SDL_SetTextureBlendMode(art.texture, art.blend);
    const Uint32 format = formatFor(solid);
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
    const bool read =
        SDL_RenderReadPixels(renderer_, nullptr, format, pixels.data(), width * 4) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_DestroyTexture(easel);
    if (!read) return &k;
    k.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!k.texture) return &k;
    SDL_UpdateTexture(k.texture, nullptr, pixels.data(), width * 4);
    SDL_SetTextureBlendMode(k.texture, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(k.texture, SDL_ScaleModeNearest);
    keptTexels_ += texels;
    return &k;
}

// Decides, for each quad of a batch of smooth art, whether it is drawn, skipped or copied
// from a kept one (made here, before the frame's drawing begins, since that draws into
// textures of its own).
void Renderer::planQuads(const Batch& batch, const SDL_Rect& view) {
    for (int q = batch.start; q < batch.start + batch.count; q += 6) {
        Plan& plan = plans_[q / 6];
        SDL_FPoint p[4];
        if (!quadCorners(vertices_.data() + q, p) || !upright(p)) continue;
        const float minX = std::min(p[0].x, p[2].x), maxX = std::max(p[0].x, p[2].x);
        const float minY = std::min(p[0].y, p[2].y), maxY = std::max(p[0].y, p[2].y);
        if (!std::isfinite(minX + maxX + minY + maxY)) continue;
        const int x0 = int(std::floor(minX)), y0 = int(std::floor(minY));
        const int x1 = int(std::ceil(maxX)), y1 = int(std::ceil(maxY));
        const SDL_Rect bounds{x0, y0, x1 - x0, y1 - y0};
        if (!SDL_HasIntersection(&bounds, &view)) {
            plan.hidden = true;
            continue;
        }
        // Copied without blending only if its pixels fill the rectangle.
        int fx = 0, ex = 0, fy = 0, ey = 0;
        const bool solid = opaque(batch.art, q, 6) && coveredPixels(minX, maxX, fx, ex) &&
                           coveredPixels(minY, maxY, fy, ey) && fx == x0 && ex == x1 && fy == y0 &&
                           ey == y1;
        SDL_Vertex at[6];
        for (int i = 0; i < 6; ++i) {
            at[i] = vertices_[q + i];
            at[i].position.x -= float(x0);
            at[i].position.y -= float(y0);
        }
        const std::uint64_t key =
            mixed(mixed(0xcbf29ce484222325ull, &batch.art->upload, sizeof batch.art->upload), at,
                  sizeof at);
        Kept* kept = nullptr;
        if (auto it = kept_.find(key); it != kept_.end()) {
            kept = &it->second;
            for (int i = 0; kept && i < 6; ++i)
                if (kept->art != batch.art->upload || !sameVertex(kept->corners[i], at[i]))
                    kept = nullptr;
        } else if (seenBefore_.count(key)) {
            kept = keep(key, *batch.art, at, bounds.w, bounds.h, solid);
        } else {
            seenNow_.insert(key);
        }
        if (!kept || !kept->texture) continue;
        kept->usedFrame = frame_;
        plan.kept = kept;
        plan.x = x0;
        plan.y = y0;
    }
}

// A batch with its kept quads copied and its hidden ones left out.
void Renderer::drawPlanned(const Batch& batch) {
    const int end = batch.start + batch.count;
    int run = batch.start;  // the first quad not yet drawn
    for (int q = batch.start; q < end; q += 6) {
        const Plan& plan = plans_[q / 6];
        if (!plan.kept && !plan.hidden) continue;
        if (q > run) drawBatch(batch.art, run, q - run, batch.clip);
        run = q + 6;
        if (!plan.kept) continue;
        const Kept& k = *plan.kept;
        const float x0 = float(plan.x), y0 = float(plan.y);
        const float x1 = x0 + float(k.width), y1 = y0 + float(k.height);
        const SDL_Color white{255, 255, 255, 255};
        const SDL_Vertex copy[6] = {{{x0, y0}, white, {0, 0}}, {{x1, y0}, white, {1, 0}},
                                    {{x1, y1}, white, {1, 1}}, {{x0, y0}, white, {0, 0}},
                                    {{x1, y1}, white, {1, 1}}, {{x0, y1}, white, {0, 1}}};
        SDL_RenderSetClipRect(renderer_, &batch.clip);
        SDL_RenderGeometry(renderer_, k.texture, copy, 6, nullptr, 0);
    }
    if (end > run) drawBatch(batch.art, run, end - run, batch.clip);
}

void Renderer::forgetUnused() {
    for (auto it = kept_.begin(); it != kept_.end();) {
        if (it->second.usedFrame + kKeptFrames >= frame_) {
            ++it;
            continue;
        }
        if (it->second.texture) {
            SDL_DestroyTexture(it->second.texture);
            keptTexels_ -= long(it->second.width) * it->second.height;
        }
        it = kept_.erase(it);
    }
    std::swap(seenBefore_, seenNow_);
    seenNow_.clear();
}

SDL_Rect Renderer::shownArea(const engine::DrawList& list) const {
    const SDL_Rect view = viewport();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const float sx = float(view.w) / kCanvasWidth, sy = float(view.h) / kCanvasHeight;
    const Rect& c = list.shown;
    const int x0 = int(std::lround(view.x + c.x * sx)), y0 = int(std::lround(view.y + c.y * sy));
    const int x1 = int(std::lround(view.x + (c.x + c.w) * sx));
    const int y1 = int(std::lround(view.y + (c.y + c.h) * sy));
    const SDL_Rect wanted{x0, y0, x1 - x0, y1 - y0}, output{0, 0, w, h};
    SDL_Rect area;
    // The view itself is always shown, whatever a list says.
    if (!SDL_IntersectRect(&wanted, &output, &area) || !contains(area, view)) return view;
    return area;
}

void Renderer::draw(const engine::DrawList& list, const engine::Font* font) {
    const SDL_Rect view = viewport();
    const SDL_Rect area = shownArea(list);
    const float sx = float(view.w) / kCanvasWidth, sy = float(view.h) / kCanvasHeight;
    vertices_.resize(list.vertices.size());
    for (std::size_t i = 0; i < list.vertices.size(); ++i) {
        const engine::Vertex& v = list.vertices[i];
        vertices_[i] = {{view.x + v.x * sx, view.y + v.y * sy}, toSDL(v.color), {v.u, v.v}};
    }

    const auto& commands = list.commands;
    const int total = static_cast<int>(vertices_.size());
    ++frame_;
    batches_.clear();
    plans_.assign(std::size_t(total) / 6 + 1, Plan{});
    for (std::size_t i = 0; i < commands.size();) {
        // Neighbouring commands that differ in nothing but their vertices go out as one call.
        const engine::DrawCommand& first = commands[i];
        int end = first.firstVertex + first.vertexCount;
        std::size_t next = i + 1;
        while (next < commands.size() && commands[next].texture == first.texture &&
               commands[next].firstVertex == end && sameClip(commands[next], first)) {
            end += commands[next].vertexCount;
            ++next;
        }
        const int start = std::clamp(first.firstVertex, 0, total);
        int count = std::clamp(end, start, total) - start;
        count -= count % 3;
        i = next;
        if (count == 0) continue;
        if (sdlSoftware_)
            for (int q = start; q + 6 <= start + count; q += 6) toWholePixels(&vertices_[q]);

        SDL_Rect clip = area;
        if (first.clipped) {
            const Rect& c = first.clip;
            int x0 = int(std::floor(view.x + c.x * sx)), y0 = int(std::floor(view.y + c.y * sy));
            int x1 = int(std::ceil(view.x + (c.x + c.w) * sx));
            int y1 = int(std::ceil(view.y + (c.y + c.h) * sy));
            SDL_Rect wanted{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
            if (!SDL_IntersectRect(&wanted, &area, &clip)) continue;
        }
        Uploaded* art = texture(first.texture, font);
        if (first.texture != 0 && !art) continue;  // unknown art draws nothing, not white boxes
        // Text is kept only by SDL's software renderer, which draws gradient letters
        // triangle by triangle; a GPU draws them as cheaply as copies.
        const bool keepable = kCanKeepStillArt && keepStillArt_ && art && art->smooth &&
                              (sdlSoftware_ || !engine::isFontPage(first.texture)) &&
                              start % 6 == 0 && count % 6 == 0;
        batches_.push_back({art, start, count, clip, keepable});
        if (keepable) planQuads(batches_.back(), area);
    }

    bool cleared = false;
    for (const Batch& batch : batches_) {
        if (!cleared)
            clearFrame(list, area, covers(batch.art, batch.start, batch.count, batch.clip, area));
        cleared = true;
        if (batch.keepable)
            drawPlanned(batch);
        else
            drawBatch(batch.art, batch.start, batch.count, batch.clip);
    }
    if (!cleared) clearFrame(list, area, false);
    SDL_RenderSetClipRect(renderer_, nullptr);
    forgetUnused();

    last_.clearColor = list.clearColor;
    // Kept with room to spare, as the list itself grows: a frame with one command more than
    // any before does not allocate again.
    auto keep = [](auto& kept, const auto& now) {
        if (kept.capacity() < now.size()) kept.reserve(2 * now.size());
        kept.assign(now.begin(), now.end());
    };
    keep(last_.vertices, list.vertices);
    keep(last_.commands, list.commands);
    if (lastArt_.capacity() < list.commands.size()) lastArt_.reserve(2 * list.commands.size());
    lastArt_.clear();
    for (const engine::DrawCommand& command : list.commands)
        lastArt_.push_back(artState(command.texture, font));
    lastView_ = area;
    drawn_ = true;
}

}  // namespace zv::desktop
