#pragma once
// What the engine keeps of the ad plug-in between calls: its events on their way to the game.

#include <deque>
#include <string>
#include <utility>

#include "platform/ads.h"

namespace zv::engine {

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

}  // namespace zv::engine
