// Drawing a busy frame: 500 sprites and 50 texts. The draw list is built by the
// engine, then handed to SDL's software renderer; a tiny output keeps the pixel
// filling (the driver's share) out of the submission figure.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/startup.h"
#include "backends/sdl/renderer_sdl.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "platform/scenes.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace {

using namespace zv;

// Keeps saved values in memory for the life of the process; a key that was never set gives
// nullopt, not 0.
class MemoryStore final : public engine::StoreBackend {
  public:
    std::optional<std::int32_t> get(std::string_view key) override {
        auto it = values_.find(std::string(key));
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    void set(std::string_view key, std::int32_t value) override {
        values_[std::string(key)] = value;
    }

  private:
    std::map<std::string, std::int32_t> values_;
};

// A 16×16 RGBA texture whose texel i has row i / 16 and the column's parity in i, as 16 is even.
// Texel 16 gives 1 + 16 = 17, odd, so it takes the shade; texel 17 gives 18 and stays at 255.
engine::TextureData checker(std::string name, std::uint8_t shade) {
    engine::TextureData t;
    t.name = std::move(name);
    t.width = t.height = 16;
    for (int i = 0; i < 256; ++i) {
        const std::uint8_t v = ((i / 16 + i) % 2) ? shade : 255;
        t.rgba.insert(t.rgba.end(), {v, std::uint8_t(255 - v), 128, 255});
    }
    return t;
}

struct BusyScene {
    // Declared before the engine, which is given a pointer to it: members are destroyed in reverse
    // order, so the store outlives the engine.
    MemoryStore store;
    std::unique_ptr<engine::Engine> engine;

    BusyScene() {
        TextureId art[4];
        for (int k = 0; k < 4; ++k)
            art[k] = engine::Resources::get().addTexture(
                checker("bench-art-" + std::to_string(k), std::uint8_t(40 * k)));
        engine::Backend backend;
        backend.store = &store;
        engine = std::make_unique<engine::Engine>(backend);
        registerScene("BenchDraw", 950, [art] {
            createObject("Main Camera")->addCamera();
            for (int i = 0; i < 500; ++i) {
                Obj o = createObject("sprite" + std::to_string(i));
                // A grid of 25 columns by 20 rows: sprite 499 is in column 24, row 19, at about
                // (8.3, 4.05). Rows are 0.45 apart and sprites 0.6 high, so neighbouring rows
                // overlap.
                o->setPosition({-8.5f + (i % 25) * 0.7f, -4.5f + (i / 25) * 0.45f, 0});
                o->setLocalEulerAngles({0, 0, float(i * 7 % 360)});
                SpriteRenderer& s = o->addSprite();
                // With four textures against three sorting orders the pairing repeats only after
                // 12 sprites, and consecutive sprites never share a texture.
                s.texture = art[i % 4];
                s.size = {0.6f, 0.6f};
                s.sortingOrder = i % 3;
            }
            for (int i = 0; i < 50; ++i) {
                Obj o = createObject("text" + std::to_string(i));
                RectTransform& r = o->addRect();
                r.anchorMin = r.anchorMax = {0, 0};
                r.anchoredPosition = {200.0f + (i % 5) * 380, 60.0f + (i / 5) * 100};
                r.sizeDelta = {360, 90};
                UIText& t = o->addText();
                t.setText("Score " + std::to_string(1000 + i * 37));
                t.fontSize = 44;
            }
        });
        std::string error;
        std::shared_ptr<const engine::Font> font =
            engine::Font::fromFile(app::kDefaultFontPath, &error);
        engine->setFont(font);
        engine->boot("BenchDraw");
        // Steps the scene once here, so that the work of a first frame stays out of the timings.
        engine->frame(1.0 / 60);
    }
};

// Built on the first call and shared by both benchmarks, so the textures and the scene are
// registered once. Call it ahead of the timed loop, or the set-up is measured too.
BusyScene& scene() {
    static BusyScene s;
    return s;
}

void BM_BuildDrawList(benchmark::State& state) {
    engine::Engine& engine = *scene().engine;
    engine::DrawList list;
    for (auto _ : state) {
        list.clear();
        engine.buildDrawList(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["vertices"] = double(list.vertices.size());
    state.counters["commands"] = double(list.commands.size());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

// Build and submit, on an output so small that SDL fills next to no pixels.
void BM_BuildAndSubmit(benchmark::State& state) {
    engine::Engine& engine = *scene().engine;
    const int width = int(state.range(0)), height = width * 9 / 16;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        // The inner block ends this renderer's life before the SDL renderer it was given is
        // destroyed below.
        desktop::Renderer renderer(sdl);
        engine::DrawList list;
        for (auto _ : state) {
            list.clear();
            engine.buildDrawList(list);
            renderer.draw(list, engine.font());
            // Inside the timed loop, so that drawing commands SDL may still hold queued are run
            // and counted.
            SDL_RenderPresent(sdl);
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}
// The argument is the output's width: 64 gives 64×36 and 1920 gives 1920×1080, so the gap between
// the two shows what filling pixels adds.
BENCHMARK(BM_BuildAndSubmit)->Arg(64)->Arg(1920)->Unit(benchmark::kMicrosecond);

}  // namespace
