#pragma once
// Puts the engine's draw list on an SDL_Renderer: a window's or a software one
// drawing onto a surface. The 1920×1080 canvas's 16:9 view stands in the middle of the
// output; the draw list says how much of the canvas around it is shown.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/draw_list.h"
#include "engine/font.h"

namespace zv::desktop {

// The largest 16:9 rectangle centred in an output of this size, in output pixels.
SDL_Rect letterbox(int outputWidth, int outputHeight);
// Whether the renderer is SDL's OpenGL one on a driver that draws on the processor (Mesa's
// llvmpipe or softpipe, Windows' own, SwiftShader). Asks the driver: call it on the thread
// that made the renderer.
bool drawnBySoftwareGL(SDL_Renderer* renderer);
// Whether the processor draws for the renderer: SDL's own software renderer, or OpenGL on a
// software driver.
bool drawnOnTheProcessor(SDL_Renderer* renderer);
// From output pixels to canvas pixels through the letterboxed viewport.
Vec2 outputToCanvas(const SDL_Rect& viewport, float x, float y);

class Renderer {
  public:
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws `list` into the whole output (black bars outside what it shows); does not present.
    // `font` supplies the glyph pages.
    void draw(const engine::DrawList& list, const engine::Font* font);
    // Whether drawing `list` now would give the very frame drawn last: the same triangles,
    // the same art in its textures, the same output size. A still screen (a paused play)
    // need not be drawn again.
    bool unchanged(const engine::DrawList& list, const engine::Font* font) const;
    // Where the canvas's 16:9 view lies on the output.
    SDL_Rect viewport() const;
    // Where what `list` shows of the canvas lies on the output (the view at least).
    SDL_Rect shownArea(const engine::DrawList& list) const;
    // The output lost what was drawn into textures (SDL_RENDER_TARGETS_RESET or
    // SDL_RENDER_DEVICE_RESET): the kept quads are made again.
    void targetsLost();
    // Keeps smooth art that stays put filtered to its size on the output (see Kept): worth
    // it where a software driver draws, where filtering costs most of a frame; a GPU filters
    // for nothing and would only hold the copies.
    void keepStillArt(bool on) { keepStillArt_ = on; }
    // The pixels SDL's software renderer draws into (a window's surface changes with its
    // size): plain rectangles (a screen dimmed under a panel) are blended there directly.
    void drawsInto(std::function<SDL_Surface*()> surface) { drawsInto_ = std::move(surface); }

  private:
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        const void* pixels = nullptr;  // the data it was made from, to notice replacements
        int width = 0, height = 0;
        std::uint32_t revision = 0;
        std::uint64_t upload = 0;  // which upload put the pixels there, to tell art apart
        bool opaque = false;       // every texel fully opaque
        Uint32 format = SDL_PIXELFORMAT_UNKNOWN;  // how its texture holds the pixels
        bool smooth = false;                      // filtered when scaled
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    };
    struct Batch {
        Uploaded* art;
        int start, count;
        SDL_Rect clip;
        bool keepable;  // smooth art that is not a glyph page, in whole quads
    };
    // Smooth art drawn as an upright quad that stays put (or moves by whole pixels): filtered
    // once, as it lands on the output's pixels, into a texture of its own and then copied
    // texel for pixel. Software GL drivers spend most of a menu's frame filtering art up or
    // down; a copy costs them about half. Its vertices are kept relative to the top left
    // of its rectangle of pixels, so that one moved by whole pixels is the same.
    struct Kept {
        std::uint64_t art = 0;  // the upload it was drawn from
        SDL_Vertex corners[6]{};
        SDL_Texture* texture = nullptr;  // null: it could not be made, drawn as it is
        int width = 0, height = 0;
        bool solid = false;  // covers its rectangle opaquely: copied without blending
        std::uint64_t usedFrame = 0;
    };
    // Where quad `index` of the frame's list comes from: its own vertices, or a kept copy
    // at `x`, `y`.
    struct Plan {
        const Kept* kept = nullptr;
        int x = 0, y = 0;
        bool hidden = false;  // wholly outside the view
    };
    Uploaded* texture(TextureId id, const engine::Font* font);
    struct ArtState {
        const engine::TextureData* data;
        std::uint32_t revision;
        const void* pixels;
        bool operator==(const ArtState&) const = default;
    };
    static ArtState artState(TextureId id, const engine::Font* font);
    Uploaded* upload(Uploaded& slot, const engine::TextureData& data);
    Uint32 formatFor(bool opaque) const;
    void fill(SDL_Texture* texture, Uint32 format, const engine::TextureData& data);
    void clearFrame(const engine::DrawList& list, const SDL_Rect& view, bool covered);
    bool opaque(const Uploaded* art, int start, int count) const;
    bool covers(const Uploaded* art, int start, int count, const SDL_Rect& clip,
                const SDL_Rect& view) const;
    void drawBatch(Uploaded* art, int start, int count, const SDL_Rect& clip);
    bool blendPlain(int start, int count, const SDL_Rect& clip);
    void drawPlanned(const Batch& batch);
    void planQuads(const Batch& batch, const SDL_Rect& view);
    Kept* keep(std::uint64_t key, const Uploaded& art, const SDL_Vertex* at, int width, int height,
               bool solid);
    void forgetUnused();

    SDL_Renderer* renderer_;
    std::unordered_map<TextureId, Uploaded> textures_;
    std::vector<SDL_Vertex> vertices_;
    std::uint64_t uploads_ = 0;
    std::vector<Batch> batches_;
    std::vector<Plan> plans_;  // one for every six vertices
    std::unordered_map<std::uint64_t, Kept> kept_;
    // Quads seen last frame and this one that are not kept: a quad is kept once it comes
    // twice running, so that one that moves or turns every frame is not filtered twice.
    std::unordered_set<std::uint64_t> seenBefore_, seenNow_;
    std::uint64_t frame_ = 0;
    long keptTexels_ = 0;
    bool targetsWork_ = true;
    bool keepStillArt_ = false;
    // Drawing with SDL's software renderer. It draws an upright quad as a rectangle, cutting
    // its position and its size to whole pixels apart, so that neighbouring quads (a panel's
    // slices) would leave one-pixel seams between them: there quads are given whole-pixel
    // edges first. Its art takes the window's pixel layout, its text is kept as still art,
    // and its plain rectangles are blended by blendPlain.
    bool sdlSoftware_ = false;
    Uint32 artFormat_ = SDL_PIXELFORMAT_RGBA32;  // how textures hold their pixels
    std::vector<std::uint8_t> converted_;
    std::function<SDL_Surface*()> drawsInto_;  // art on its way into such a texture
    // The last frame drawn, for unchanged().
    engine::DrawList last_;
    std::vector<ArtState> lastArt_;  // one for each of its commands
    SDL_Rect lastView_{};
    bool drawn_ = false;
};

}  // namespace zv::desktop
