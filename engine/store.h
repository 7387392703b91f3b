#pragma once
// What the engine keeps of the store between calls: the writes as the trace tells them.

#include <cstdint>

#include "engine/backend.h"

namespace zv::engine {

class Trace;

// How many writes the game made, how many are known to be on disk, and how deep the open
// groups are.
class StoreLedger {
  public:
    StoreLedger(Trace& trace, const Backend& backend) : trace_(trace), backend_(backend) {}
    StoreLedger(const StoreLedger&) = delete;
    StoreLedger& operator=(const StoreLedger&) = delete;

    void made() { made_++; }
    // Whether this begins the outermost group.
    bool openGroup() { return groupDepth_++ <= 0; }
    // Whether this ends the outermost group.
    bool closeGroup() { return --groupDepth_ <= 0; }
    // Traces a "saved" event when more of the writes are known to be on disk.
    void traceSaved();

  private:
    Trace& trace_;
    const Backend& backend_;
    std::uint64_t made_ = 0, saved_ = 0;
    int groupDepth_ = 0;
};

}  // namespace zv::engine
