#pragma once
// The display a window opens on: whether there is one, SDL started and stopped around the
// window, and what a start that is refused tells the player.

#include <cstddef>
#include <string>

namespace zv::desktop {

// Tells the player why the game cannot start when its window could not say it (there is no
// font to draw with): the desktop's own message box, which waits for the player's OK. Nothing
// shows without a display.
void tellCannotStart(const std::string& message);
// The exit code of every start that is refused (a wrong command line, no display, no font).
constexpr int kRefusedStart = 2;

// Whether a window can open here: a display is named (SDL's off-screen and dummy drivers
// count only when asked for by name) and answers. Asked before the game makes or writes
// anything, so that a refused start leaves nothing behind; false once it has said why on
// standard error, in the words of every refused window. A page's canvas is always there.
bool displayReady(bool canvas = false);
// Says on standard error why the window cannot open; false, for the caller to return.
bool refuseStart(const std::string& why);

// SDL's video, controllers and events, for as long as a window is open; ok() is false when
// they could not start (SDL_GetError() says why).
class SdlLibrary {
  public:
    SdlLibrary();
    ~SdlLibrary();
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;
    bool ok() const { return ok_; }

  private:
    bool ok_ = false;
};

// `text` broken at spaces into lines of at most `width` characters.
std::string wrapped(const std::string& text, std::size_t width);

}  // namespace zv::desktop
