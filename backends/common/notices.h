#pragma once
// What the game tells the player outside its own scenes: the saved progress that was damaged,
// cannot be saved or is saved again, and where a share went. The window and the page draw the
// notice in front for a while, one after another; every way to run traces each one as it
// shows ({"ev":"notice",...}).

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/trace.h"

namespace zv {

struct Notice {
    std::string id;  // "store", "share": a new notice of the same id replaces a waiting one
    std::string text;
    double seconds = 3;
    // The game cannot go on (another copy owns the progress): it leaves once this has shown.
    bool leaves = false;
};

class Notices {
  public:
    void post(Notice notice);
    // Posts the store's notice when it says something new.
    void watch(const engine::StoreBackend* store);
    // The one in front loses `seconds`; the next comes once it is over.
    void advance(double seconds);
    // The notice in front, or null.
    const Notice* showing() const { return queue_.empty() ? nullptr : &queue_.front(); }
    double left() const { return left_; }
    // Traces what was posted since the last call, in order; true when there was any.
    bool traceNew(engine::Trace& trace);
    // The notice in front is let go (a press on a notice that leaves).
    void dismiss();
    // A notice that leaves has been shown: the game ends.
    bool leaving() const { return leaving_; }

  private:
    std::deque<Notice> queue_;
    double left_ = 0;
    std::vector<Notice> untraced_;
    std::uint32_t storeSerial_ = 0;
    bool leaving_ = false;
};

}  // namespace zv
