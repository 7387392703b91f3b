#include "backends/sdl/display.h"

#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <string>

namespace zv::desktop {
namespace {

// The drivers of the displays the desktop names, Wayland first as SDL has it.
std::string displayDrivers() {
    auto named = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value && value[0];
    };
    std::string drivers;
    if (named("WAYLAND_DISPLAY")) drivers = "wayland";
    if (named("DISPLAY")) drivers += drivers.empty() ? "x11" : ",x11";
    return drivers;
}

// The displays the desktop names, as its variables say them.
std::string namedDisplays() {
    std::string named;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"})
        if (const char* value = std::getenv(variable); value && value[0])
            named += (named.empty() ? "" : ", ") + std::string(variable) + "=" + value;
    return named.empty() ? "the display SDL was asked for" : named;
}

}  // namespace

SdlLibrary::SdlLibrary() {
    // Fingers arrive as finger events; SDL must not echo them as mouse clicks, nor
    // the mouse as fingers, or one press would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    constexpr Uint32 subsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;
    ok_ = SDL_Init(subsystems) == 0;
    // A bare X server (Xvfb, say) starts afresh each time its last client leaves, as the
    // display check and the renderer's question did a moment ago, and refuses whoever
    // comes meanwhile: a display that has just answered is asked again for a little while.
    for (int tries = 0; !ok_ && tries < 30; ++tries) {
        SDL_Delay(100);
        ok_ = SDL_Init(subsystems) == 0;
    }
}

SdlLibrary::~SdlLibrary() {
    SDL_Quit();
}

// The desktop's message box draws each line whole, however wide.
std::string wrapped(const std::string& text, std::size_t width) {
    std::string out, line, word;
    auto endWord = [&] {
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        word.clear();
    };
    for (char c : text + "\n") {
        if (c != ' ' && c != '\n') {
            word += c;
            continue;
        }
        if (!word.empty()) endWord();
        if (c == '\n') {
            out += line + "\n";
            line.clear();
        }
    }
    out.pop_back();
    return out;
}

void tellCannotStart(const std::string& message) {
    const char* askedDriver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!askedDriver || !askedDriver[0]) {
        const std::string drivers = displayDrivers();
        if (drivers.empty()) return;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Zarvella cannot start",
                                 wrapped(message, 72).c_str(), nullptr) != 0)
        std::cerr << "zarvella: cannot show a message box: " << SDL_GetError() << "\n";
}

bool refuseStart(const std::string& why) {
    std::cerr << "zarvella: cannot open a window: " << why
              << "; without a display, run it with --headless\n";
    return false;
}

bool displayReady(bool canvas) {
    // Left to itself SDL falls back to drivers that draw nowhere, and a window nobody
    // sees runs for ever; those are for tests and tools, which ask for them by name.
    // (A page has its canvas, and no such choice.)
    const char* askedDriver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!canvas && (!askedDriver || !askedDriver[0])) {
        const std::string drivers = displayDrivers();
        if (drivers.empty()) return refuseStart("no display is named (DISPLAY, WAYLAND_DISPLAY)");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    // Reaching the display is the check: a DISPLAY that names no server fails here. The video
    // subsystem is let go again at once (the hints stay), so that no connection to the display is
    // open when the renderer's question is asked of a child process.
    const bool reached = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    const std::string why = reached ? "" : SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (reached) return true;
    return refuseStart(namedDisplays() + " does not answer (" + why + ")");
}

}  // namespace zv::desktop
