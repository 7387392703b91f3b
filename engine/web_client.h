#pragma once
// What the engine keeps of the web client: how long the reachability probe may wait.

namespace zv::engine {

// How long the reachability probe may wait (a setting of the installation).
class ProbeTimeout {
  public:
    double seconds() const { return seconds_; }
    void set(double seconds) { seconds_ = seconds > 0 ? seconds : 3; }

  private:
    double seconds_ = 3;
};

}  // namespace zv::engine
