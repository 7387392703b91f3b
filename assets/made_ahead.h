#pragma once
// What the game makes while it already runs: the sounds not made yet (the menu's music
// first, then the short sounds, then the long loops), on a thread of their own where there
// are threads; where there are none, the art and those sounds a few milliseconds a frame.

#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

#include "engine/backend.h"
#include "platform/audio.h"

namespace zv::assets {

class MadeAhead {
  public:
    enum class Threads { Own, None };

    MadeAhead() = default;
    MadeAhead(const MadeAhead&) = delete;
    MadeAhead& operator=(const MadeAhead&) = delete;
    ~MadeAhead() { stop(); }

    // Orders the sounds still to make; with Threads::Own a thread starts on them at once.
    void startSounds(Threads threads);
    // Whether the sounds are made on a thread of their own (then frame() has nothing to do).
    bool onOwnThread() const { return thread_.joinable(); }
    // One frame's share of what is left, more while the first scene shows (`booting`) than
    // in play. The long loops the menu does not play wait until the first scene is left.
    // `audio` is given the menu's music the moment it is made.
    void frame(bool booting, engine::AudioDevice* audio);
    // Stops the thread, if any, between two sounds.
    void stop();

  private:
    std::vector<std::function<bool()>> makers_;
    ClipId menuMusic_ = 0;  // when it is the first sound to make
    std::size_t forTheBoot_ = 0;
    std::size_t next_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace zv::assets
