#pragma once
// The engine's clock: scaled and unscaled time, the frame count and the fixed physics step.

namespace zv::engine {

class Clock {
  public:
    // A new frame that lasted `unscaledSeconds`.
    void advance(double unscaledSeconds) {
        frame_++;
        unscaledDelta_ = static_cast<float>(unscaledSeconds);
        delta_ = static_cast<float>(unscaledSeconds * timeScale_);
        unscaledTime_ += unscaledSeconds;
        time_ += delta_;
    }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    float delta() const { return delta_; }
    float unscaledDelta() const { return unscaledDelta_; }
    int frame() const { return frame_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale; }
    float fixedDelta() const { return fixedDelta_; }
    void setFixedDelta(float step) { fixedDelta_ = step; }

    // The fixed steps of a frame: the frame's scaled time goes in, and steps are taken while
    // a whole one is there.
    void accumulateFixed() {
        if (fixedDelta_ > 0) fixedAccumulator_ += delta_;
    }
    bool fixedStepDue() const { return fixedDelta_ > 0 && fixedAccumulator_ + 1e-9 >= fixedDelta_; }
    void fixedStepTaken() { fixedAccumulator_ -= fixedDelta_; }
    // After a stall the steps not taken are dropped rather than run later.
    void dropFixedBacklog() { fixedAccumulator_ = 0; }

  private:
    double time_ = 0, unscaledTime_ = 0;
    float delta_ = 0, unscaledDelta_ = 0;
    float timeScale_ = 1;
    float fixedDelta_ = 0.02f;
    double fixedAccumulator_ = 0;
    int frame_ = 0;
};

}  // namespace zv::engine
