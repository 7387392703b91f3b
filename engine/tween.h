#pragma once
// The running tweens, stepped once a frame on scaled time.

#include <memory>
#include <string>
#include <vector>

#include "platform/pool.h"
#include "platform/scene.h"
#include "platform/tween.h"

namespace zv::engine {

enum class TweenKind { PunchScale, MoveTo, MoveAdd, MoveBy, RotateBy, Shake };
enum class TweenLoop { None, Restart, PingPong };

struct TweenState {
    ZV_POOLED
    Obj target;
    TweenKind kind = TweenKind::MoveTo;
    std::string ease = "easeoutexpo";
    TweenLoop loop = TweenLoop::None;
    double time = 1, delay = 0;
    double elapsed = 0;  // within the current run, delay included
    int run = 0;
    bool started = false, done = false, running = true;
    // What the tween reads: a target, a displacement or an amplitude, per axis.
    Vec3 amount;
    bool axis[3] = {true, true, true};
    Vec3 from;  // start values of the animated property
};

class Rng;

class Tweens {
  public:
    explicit Tweens(Rng& rng) : rng_(rng) {}
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    TweenState& add(std::unique_ptr<TweenState> tween);
    void step(float dt);
    bool has(Obj target) const;
    void setRunning(Obj target, bool running);
    void clear() { tweens.clear(); }
    // Tween::reusedParams(): kept, so that a tween on every coin or kill allocates nothing.
    TweenParams& reusedParams() { return reusedParams_; }

  private:
    Rng& rng_;
    TweenParams reusedParams_;
    std::vector<std::unique_ptr<TweenState>> tweens;
};

}  // namespace zv::engine
