#pragma once
// Puts the engine's draw list on an SDL_Renderer: a window's or a software one
// drawing onto a surface. The 1920×1080 canvas is letterboxed to 16:9.

#include <SDL.h>

#include <unordered_map>
#include <vector>

#include "engine/draw_list.h"
#include "engine/font.h"

namespace zv::desktop {

// The largest 16:9 rectangle centred in an output of this size, in output pixels.
SDL_Rect letterbox(int outputWidth, int outputHeight);
// From output pixels to canvas pixels through the letterboxed viewport.
Vec2 outputToCanvas(const SDL_Rect& viewport, float x, float y);

class Renderer {
  public:
    explicit Renderer(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws `list` into the whole output (black bars outside the canvas); does not present.
    // `font` supplies the glyph pages.
    void draw(const engine::DrawList& list, const engine::Font* font);
    SDL_Rect viewport() const;

  private:
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        const void* pixels = nullptr;  // the data it was made from, to notice replacements
        int width = 0, height = 0;
        std::uint32_t revision = 0;
        bool opaque = false;  // every texel fully opaque
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    };
    Uploaded* texture(TextureId id, const engine::Font* font);
    Uploaded* upload(Uploaded& slot, const engine::TextureData& data);
    void clearFrame(const engine::DrawList& list, const SDL_Rect& view, bool covered);
    bool opaque(const Uploaded* art, int start, int count) const;
    bool covers(const Uploaded* art, int start, int count, const SDL_Rect& clip,
                const SDL_Rect& view) const;
    void drawBatch(Uploaded* art, int start, int count, const SDL_Rect& clip);

    SDL_Renderer* renderer_;
    std::unordered_map<TextureId, Uploaded> textures_;
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace zv::desktop
