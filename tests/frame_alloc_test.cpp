// A steady frame of play allocates nothing: every operator new of the process is counted
// while frames of a five-way play deep into its waves run, after a warm-up.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "app/autoplay.h"
#include "app/hooks.h"
#include "engine/engine.h"
#include "gameplay/GameplayManager.h"
#include "hud/UIHandler.h"
#include "scenes/scenes.h"
#include "state/StaticChecks.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

// Where a debugger stops to see who allocates.
[[gnu::noinline]] void allocatedWhileCounting() {
    gAllocations.fetch_add(1);
}

// malloc(0) may return null without having failed, so an empty request asks for one byte. Null
// then means only that memory ran out, which operator new must report by throwing.
void* counted(std::size_t n) {
    if (gCounting.load(std::memory_order_relaxed)) allocatedWhileCounting();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// aligned_alloc wants a size that is a multiple of the alignment, so n is rounded up: 100 bytes at
// alignment 64 become (100 + 63) / 64 * 64 = 128.
void* countedAligned(std::size_t n, std::align_val_t a) {
    if (gCounting.load(std::memory_order_relaxed)) allocatedWhileCounting();
    std::size_t align = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) {
    return counted(n);
}
void* operator new[](std::size_t n) {
    return counted(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return countedAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return countedAligned(n, a);
}
// Memory from malloc and from aligned_alloc both goes back through free, so all the delete forms
// can share one body.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace zv {
namespace {

constexpr double kFrame = 1.0 / 60;

// The caller's lambda becomes a std::function before the body starts, so storage taken for that
// conversion is not counted.
long allocationsOver(int frames, const std::function<void()>& step) {
    gAllocations = 0;
    gCounting = true;
    for (int i = 0; i < frames; ++i) step();
    gCounting = false;
    return gAllocations.load();
}

TEST(FrameAllocations, AFiveWayPlayDeepInItsWavesAllocatesNothingPerFrame) {
    for (bool withBot : {false, true}) {
        SCOPED_TRACE(withBot ? "with the bot" : "without the bot");
        engine::Engine engine{engine::Backend{}};
        app::installGameHooks();
        StaticChecks::currentLevel = StaticChecks::HighestUnlockedLevel = 1;
        registerGameScenes();
        engine.boot("Level1");
        engine.frame(kFrame);
        // With a goal of 1 << 30, over a thousand million kills, the few thousand frames below
        // cannot reach it.
        StaticChecks::currentKillCountToFinish = 1 << 30;
        ASSERT_EQ(engine.press("PlayBtnFunc"), engine::Engine::Press::Pressed);
        engine.frame(kFrame);
        engine.frame(kFrame);
        GameplayManager& gm = *GameplayManager::_instance();
        UIHandler& hud = *UIHandler::_instance();
        auto& bot = app::gameHooks().autoplay;
        engine::DrawList list;
        auto step = [&] {
            if (withBot) bot(engine);
            engine.frame(kFrame);
            engine.buildDrawList(list);
            hud.ResetPlayerLivesFunc();
        };
        // Two power-ups are dropped where the dragon stands, with five frames after each for it to
        // be picked up; two pick-ups give the five-way volley.
        for (int i = 0; i < 2; ++i) {
            instantiate(gm.PlrBltPower, gm.mainPlayerDragon->position());
            for (int f = 0; f < 5; ++f) step();
        }
        // 2400 frames at 1/60 s are 40 s of play, in which buffers can grow to the size they need.
        // Only the next 100 frames are counted, and a single allocation in them fails the test.
        for (int f = 0; f < 2400; ++f) step();
        EXPECT_EQ(allocationsOver(100, step), 0);
    }
}

}  // namespace
}  // namespace zv
