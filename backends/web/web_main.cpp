// The game in a browser page: the SDL window the desktop shares (backends/sdl/) on the page's
// canvas, one frame per animation frame of the browser, saved progress in IndexedDB.
// The page (index.html) turns its address's query into the command line; main() readies the
// game and hands the frames to the browser.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/autoplay.h"
#include "app/hooks.h"
#include "app/options.h"
#include "app/startup.h"
#include "app/window.h"
#include "backends/sdl/window_loop.h"
#include "backends/web/page_store.h"
#include "backends/web/web_device.h"
#include "engine/ui.h"
#include "platform/scenes.h"
#include "platform/text.h"

namespace zv::web {
namespace {

// Where the page mounts its IndexedDB file system (see index.html).
constexpr const char* kDataDir = "/data";
// As on the desktop: after a stall (a hidden tab) the world takes one ordinary step.
constexpr double kLongestFrame = 0.1;

struct Page {
    std::unique_ptr<desktop::Window> window;
    double last = 0;
    double fixedStep = 0;  // a frame lasts exactly this long (the page option fps), or 0
    bool backPending = false;
    bool drawn = false;
    bool menuDrawn = false;
    std::string bootScene;
    std::string spoken;  // the language the page was last told the game speaks
};

Page& page() {
    static Page p;
    return p;
}

EM_JS(void, zvGameOver, (), {
    if (Module.onGameOver) Module.onGameOver();
});
EM_JS(void, zvLeave, (), { history.back(); });
// The store is open: what its opening made is copied to IndexedDB (see pre.js).
EM_JS(void, zvStoreOpened, (), {
    if (Module.zvStoreOpened) Module.zvStoreOpened();
});
EM_JS(void, zvBackTaken, (), {
    if (Module.zvBackTaken) Module.zvBackTaken();
});
// Marks on the page's timeline: the first frame drawn, and the first frame of the scene
// after the boot's (the menu).
EM_JS(void, zvMark, (const char* name), { performance.mark(UTF8ToString(name)); });
// The page's measure of its safe area, in the canvas's pixels.
EM_JS(void, zvSafeInsets, (float* out), {
    const insets = Module.zvSafeInsets ? Module.zvSafeInsets() : [ 0, 0, 0, 0 ];
    for (let i = 0; i < 4; i++) HEAPF32[(out >> 2) + i] = insets[i];
});
// One button a tap would press now, for the page's own checks (see zv_web_buttons).
EM_JS(void, zvButtonSeen, (const char* name, float x, float y, float w, float h), {
    (Module.zvButtons = Module.zvButtons || []).push({name : UTF8ToString(name), x, y, w, h});
});
// The game speaks another language (code as in po/LINGUAS, "en" for English): the page's
// own words follow it.
EM_JS(void, zvPageSpeaks, (const char* code), {
    if (Module.zvPageSpeaks) Module.zvPageSpeaks(UTF8ToString(code));
});
// A finger is the main pointer: a phone or a tablet.
EM_JS(int, zvTouchFirst, (),
      { return window.matchMedia && window.matchMedia("(pointer: coarse)").matches ? 1 : 0; });

Insets safeInsets() {
    float side[4] = {0, 0, 0, 0};
    zvSafeInsets(side);
    return Insets{side[0], side[1], side[2], side[3]};
}

void frame() {
    Page& p = page();
    const double now = emscripten_get_now() / 1000.0;
    double dt = p.last > 0 ? std::clamp(now - p.last, 0.0, kLongestFrame) : 1.0 / 60.0;
    if (p.fixedStep > 0) dt = p.fixedStep;
    p.last = now;
    if (std::exchange(p.backPending, false)) {
        // The game takes every back (with nothing to close it asks "Quit?"), so the page
        // keeps its own entry in the history.
        p.window->back(zvBackTaken);
    }
    p.window->safeInsets(safeInsets());
    if (!p.window->step(dt)) {
        emscripten_cancel_main_loop();
        zvGameOver();
        return;
    }
    if (Text::speaking() != p.spoken) {
        p.spoken = std::string(Text::speaking());
        zvPageSpeaks(p.spoken.c_str());
    }
    if (!p.drawn) {
        p.drawn = true;
        p.bootScene = SceneManager::activeSceneName();
        zvMark("zv-first-frame");
    } else if (!p.menuDrawn && SceneManager::activeSceneName() != p.bootScene) {
        p.menuDrawn = true;
        zvMark("zv-menu");
    }
}

// Takes out an option of the page's own with its value (`--dump S`: a state record every
// S s of the trace; `--fixed-fps N`: every frame lasts 1/N s, as on the runner's clock).
double takePageOption(std::vector<char*>& args, const char* name) {
    for (std::size_t i = 1; i + 1 < args.size(); ++i) {
        if (std::strcmp(args[i], name) != 0) continue;
        const double value = std::atof(args[i + 1]);
        args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
        return value > 0 && value < 1e6 ? value : 0;
    }
    return 0;
}

}  // namespace
}  // namespace zv::web

extern "C" EMSCRIPTEN_KEEPALIVE void zv_web_back() {
    zv::web::page().backPending = true;
}

// A character typed in the page's text field, as the key that types it: a letter or digit
// (given in upper case), or 8 for Backspace. Anything else is no key of a code.
extern "C" EMSCRIPTEN_KEEPALIVE void zv_web_key(int character) {
    zv::web::Page& p = zv::web::page();
    if (!p.window) return;
    if (character == 8) {
        p.window->typed("Backspace");
    } else if ((character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9')) {
        p.window->typed(std::string(1, static_cast<char>(character)));
    }
}

// The game's button under (x, y) on its canvas (1920x1080, origin top left), as a number
// that tells buttons apart, or 0: the page asks for what needs the player's own press
// there, a press that starts and ends on one button.
extern "C" EMSCRIPTEN_KEEPALIVE int zv_web_button_at(float x, float y) {
    zv::engine::Engine* engine = zv::engine::Engine::currentOrNull();
    const zv::Obj button = engine ? engine->buttonAt({x, y}) : zv::Obj{};
    return button ? int(button.slot()) + 1 : 0;
}

// Lists in Module.zvButtons every button a tap would press now, by name, with its rectangle
// in the canvas's coordinates (origin at the 16:9 view's top left, y down), so that the
// page's checks find a button wherever the screen's shape puts it.
extern "C" EMSCRIPTEN_KEEPALIVE void zv_web_buttons() {
    zv::engine::Engine* engine = zv::engine::Engine::currentOrNull();
    if (!engine) return;
    for (zv::Obj b : engine->tappableButtons()) {
        const zv::Rect r = zv::engine::placeUi(*b).rect;
        zv::web::zvButtonSeen(b->name().c_str(), r.x, zv::kCanvasHeight - (r.y + r.h), r.w, r.h);
    }
}

int main(int argc, char** argv) {
    using namespace zv;
    std::vector<char*> args(argv, argv + argc);
    const double dumpEvery = web::takePageOption(args, "--dump");
    if (const double fps = web::takePageOption(args, "--fixed-fps"); fps >= 1)
        web::page().fixedStep = 1.0 / fps;
    std::string error;
    auto options = app::parseOptions(int(args.size()), args.data(), &error);
    if (!options) {
        std::cerr << "zarvella: " << error << "\n";
        options = app::RunOptions{};
    }
    app::installGameHooks();
    // Static: the page keeps running after main() has handed the frames to the browser.
    static app::RunOptions run = *options;
    run.store = (std::filesystem::path(web::kDataDir) / "progress.db").string();
    static app::Startup startup(run, std::filesystem::path(web::kDataDir) / "settings.ini");
    if (std::string why; !startup.openTrace(&why)) std::cerr << "zarvella: " << why << "\n";
    // A first visit's store file is made after the first frame: a new file holds nothing
    // for the boot to read.
    startup.openStore(SqliteStore::Making::Later, web::zvStoreOpened,
                      SqliteStore::Journal::Rollback);
    // The store the game writes to: its writes count as saved once they are in IndexedDB.
    static web::PageStore pageStore(startup.store());
    std::string message;
    std::shared_ptr<const engine::Font> font = startup.loadFont(&message);
    if (!font) {
        std::cerr << message << "\n";
        return 2;
    }

    std::function<void(engine::Engine&)> bot;
    if (options->autoplay)
        bot = [](engine::Engine& engine) { app::gameHooks().autoplay(engine, app::kPerfectBot); };
    double nextDump = dumpEvery;
    auto beforeFrame = [bot, dumpEvery, nextDump](engine::Engine& engine) mutable {
        if (bot) bot(engine);
        if (dumpEvery > 0 && engine.unscaledTime() >= nextDump) {
            engine.traceState();
            nextDump += dumpEvery;
        }
    };
    app::StartedGame::Ways ways;
    ways.player = beforeFrame;
    ways.store = &pageStore;
    ways.threads = false;
    static app::StartedGame game(startup, std::move(ways));
    static desktop::WindowOptions window = app::windowOptions(run);
    window.canvas = true;
    window.startsWithTouch = web::zvTouchFirst() == 1;
    web::page().window = desktop::Window::open(
        window, font, game, std::make_unique<web::WebDevice>(pageStore, game.settings()));
    if (!web::page().window) return desktop::kRefusedStart;
    // The browser draws at its own pace: one game frame per animation frame, no busy loop.
    emscripten_set_main_loop(web::frame, 0, 1);
    return 0;
}
