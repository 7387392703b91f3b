#include "backends/sdl/renderer_choice.h"

#include <string_view>

#include "backends/sdl/renderer_sdl.h"

#if !defined(__EMSCRIPTEN__)
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zv::desktop {
namespace {

#if !defined(__EMSCRIPTEN__)
// How long the child may take to open its own connection and an OpenGL context.
constexpr int kProbeMilliseconds = 3000;

// In the child: '1' when a hidden OpenGL window on X11 is drawn on the processor, '0' when not.
[[noreturn]] void answerInChild(int out) {
    char answer = '0';
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        const char* driver = SDL_GetCurrentVideoDriver();
        // Only X11 gives SDL's software renderer a window image of its own; elsewhere it
        // would go through OpenGL all the same.
        if (driver && std::string_view(driver) == "x11") {
            if (SDL_Window* window =
                    SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL)) {
                if (SDL_Renderer* gl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED))
                    answer = drawnBySoftwareGL(gl) ? '1' : '0';
            }
        }
    }
    [[maybe_unused]] const ssize_t written = write(out, &answer, 1);
    // Nothing of the parent's (its files, its exit handlers) is the child's to close.
    _exit(0);
}

bool askChild() {
    int ends[2];
    if (pipe(ends) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        answerInChild(ends[1]);
    }
    close(ends[1]);
    char answer = '0';
    if (child > 0) {
        pollfd ready{ends[0], POLLIN, 0};
        if (poll(&ready, 1, kProbeMilliseconds) == 1 && read(ends[0], &answer, 1) != 1)
            answer = '0';
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    close(ends[0]);
    return answer == '1';
}
#endif

}  // namespace

bool drawWithSoftwareRenderer() {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if ((asked && asked[0]) || !askChild()) return false;
    // The window's image is X11's shared memory, not a texture of another renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return true;
#endif
}

SDL_Renderer* makeRenderer(SDL_Window* window, bool software) {
    if (software)
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) return r;
    if (SDL_Renderer* r =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC))
        return r;
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC)) return r;
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace zv::desktop
