#pragma once
// Which of SDL's renderers draws the window.

#include <SDL.h>

namespace zv::desktop {

// A GPU draws through SDL's OpenGL renderer. Where OpenGL itself runs on the processor (Mesa's
// llvmpipe on a machine without a GPU, or under a virtual X server), SDL's own software
// renderer, drawing straight into the window's shared-memory image, costs a fifth of the CPU,
// and the process never maps LLVM for the driver. Whether OpenGL would draw on the processor
// is asked in a short-lived child, so that the game itself never loads the driver to learn it.
// SDL_RENDER_DRIVER, SDL's own switch, still chooses where it is set. Call it before SDL
// starts its video; it sets the hints the choice needs.
bool drawWithSoftwareRenderer();

// The window's renderer, as chosen: with vsync where the driver has it.
SDL_Renderer* makeRenderer(SDL_Window* window, bool software);

}  // namespace zv::desktop
