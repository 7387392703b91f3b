#pragma once
// The window's own pace: frames as the display gives them (vsync), else about 60 a second,
// so that a menu never spins a core.

#include <SDL.h>

#include <algorithm>

namespace zv::desktop {

class FramePacer {
  public:
    // Longest frame the game is told about: after a stall (a dragged window, a breakpoint)
    // the world takes one ordinary step instead of a leap.
    static constexpr double kLongestFrame = 0.1;
    // Without vsync the loop sleeps to about this rate.
    static constexpr double kFrameBudget = 1.0 / 60.0;

    // A frame begins: the seconds since the last one began, at most kLongestFrame.
    double begin() {
        start_ = SDL_GetPerformanceCounter();
        const double dt = std::min(double(start_ - last_) / frequency_, kLongestFrame);
        last_ = start_;
        return dt;
    }
    // The frame is over: sleeps what is left of its budget.
    void rest() const {
        const double spent = double(SDL_GetPerformanceCounter() - start_) / frequency_;
        if (spent < kFrameBudget) SDL_Delay(Uint32((kFrameBudget - spent) * 1000));
    }

  private:
    double frequency_ = double(SDL_GetPerformanceFrequency());
    Uint64 last_ = SDL_GetPerformanceCounter();
    Uint64 start_ = last_;
};

}  // namespace zv::desktop
