#include "assets/made_ahead.h"

#include <chrono>

#include "engine/resources.h"

namespace zv::assets {

namespace {
// The menu starts the play music; the short sounds come before the other loops.
constexpr const char* kMenuMusic = "music_background";
constexpr double kLongClipSeconds = 2;
// What a frame without a thread spends making ahead, in slices of a few milliseconds. The first
// scene only waits: its frames may be longer, as long as none comes near the longest frame the
// clock counts in full (0.1 s). The play's may not.
constexpr std::chrono::milliseconds kBootFrameWork{20}, kPlayFrameWork{6};
}  // namespace

void MadeAhead::startSounds(Threads threads) {
    engine::Resources& resources = engine::Resources::get();
    const ClipId menuMusic = resources.clipNamed(kMenuMusic);
    std::vector<ClipId> order;
    if (menuMusic && !resources.clipMade(menuMusic)) order.push_back(menuMusic);
    for (bool shortOnes : {true, false})
        for (ClipId id = 1; id <= resources.clipCount(); ++id)
            if (id != menuMusic && !resources.clipMade(id) &&
                shortOnes == (resources.clipSeconds(id) < kLongClipSeconds))
                order.push_back(id);
    makers_ = resources.clipMakers(order);
    next_ = 0;
    menuMusic_ = !order.empty() && order.front() == menuMusic ? menuMusic : 0;
    // The menu's music and the short sounds are made under the boot screen, the long loops the
    // menu does not play after it.
    forTheBoot_ = 0;
    while (forTheBoot_ < order.size() &&
           (order[forTheBoot_] == menuMusic ||
            resources.clipSeconds(order[forTheBoot_]) < kLongClipSeconds))
        ++forTheBoot_;
    if (threads == Threads::None) return;
    thread_ = std::thread([this] {
        for (auto& make : makers_) {
            do {
                if (stopping_) return;
            } while (!make());
        }
    });
}

void MadeAhead::frame(bool booting, engine::AudioDevice* audio) {
    if (thread_.joinable()) return;
    engine::Resources& resources = engine::Resources::get();
    const auto budget = booting ? kBootFrameWork : kPlayFrameWork;
    const auto start = std::chrono::steady_clock::now();
    do {
        if (resources.makeNextTextures()) continue;
        if (next_ >= makers_.size()) return;
        // The long loops the menu does not play wait until it shows, so that the boot's time
        // goes to what the menu needs.
        if (next_ >= forTheBoot_ && booting) return;
        if (!makers_[next_]()) continue;
        // The menu starts its music in the frame that builds it: the device's copy is made now.
        if (menuMusic_ && next_ == 0 && audio) audio->prepare(menuMusic_, true);
        ++next_;
    } while (std::chrono::steady_clock::now() - start < budget);
}

void MadeAhead::stop() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
}

}  // namespace zv::assets
