#pragma once
// What the engine keeps of the device services between calls: the ad plug-in's events on
// their way to the game, the store's writes as the trace tells them, the probe's timeout.

#include <cstdint>
#include <deque>
#include <string>
#include <utility>

#include "platform/ads.h"

namespace zv::engine {

class Engine;
class Trace;

class AdEvents {
  public:
    void setHandler(Ads::EventHandler handler) { handler_ = std::move(handler); }
    void post(std::string name, std::string message) {
        events_.emplace_back(std::move(name), std::move(message));
    }
    // Hands the events posted since the last frame to the game, each traced.
    void deliver(Trace& trace);

  private:
    Ads::EventHandler handler_;
    std::deque<std::pair<std::string, std::string>> events_;
};

// How many writes the game made, how many are known to be on disk, and how deep the open
// groups are.
class StoreLedger {
  public:
    void made() { made_++; }
    // Whether this begins the outermost group.
    bool openGroup() { return groupDepth_++ <= 0; }
    // Whether this ends the outermost group.
    bool closeGroup() { return --groupDepth_ <= 0; }
    // Traces a "saved" event when more of the writes are known to be on disk.
    void traceSaved(Engine& e);

  private:
    std::uint64_t made_ = 0, saved_ = 0;
    int groupDepth_ = 0;
};

// How long the reachability probe may wait (a setting of the installation).
class ProbeTimeout {
  public:
    double seconds() const { return seconds_; }
    void set(double seconds) { seconds_ = seconds > 0 ? seconds : 3; }

  private:
    double seconds_ = 3;
};

}  // namespace zv::engine
