#pragma once
// The page's saved progress: the SQLite store on the page's in-memory files, which the page
// copies to IndexedDB between frames (pre.js). A write counts as saved only once a copy
// made after it has reached IndexedDB; a copy that fails leaves its writes unsaved, tells
// the player, and is tried again until one succeeds. Where the page cannot keep anything
// (no IndexedDB, storage refused or unreadable, the game open in another tab), nothing is
// ever copied: the saved progress is not overwritten, and the player is told that this
// visit's progress will not be kept.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "backends/common/sqlite_store.h"
#include "engine/backend.h"

namespace zv::web {

class PageStore final : public engine::StoreBackend {
  public:
    explicit PageStore(SqliteStore& file);

    std::optional<std::int32_t> get(std::string_view key) override { return file_.get(key); }
    void set(std::string_view key, std::int32_t value) override;
    void beginGroup() override { file_.beginGroup(); }
    void endGroup() override;
    void retry() override;
    std::size_t unsaved() const override;

    // What the file itself has to say (a fresh start after damage), then what the page's
    // copies to IndexedDB do, each as it happens.
    const engine::StoreNotice& playerNotice() const override;

  private:
    void copyWhatIsCommitted();
    void hearCopies();
    std::uint64_t committed() const;
    void traceFailure(const std::string& why);
    void tell(std::string text) const;

    SqliteStore& file_;
    mutable engine::StoreNotice notice_;
    mutable std::uint32_t fileSerial_ = 0;  // the file's last notice passed on
    bool keepsNothing_ = false;             // nothing of this visit reaches IndexedDB
    std::string notKeptWhy_;                // for the log and the trace
    bool notKeptTraced_ = false;
    std::uint64_t before_ = 0;  // the file's unsaved writes when the page took it over
    std::uint64_t made_ = 0;    // sets passed on since
    std::uint64_t asked_ = 0;   // committed writes a copy has been asked for
    std::uint64_t copied_ = 0;  // committed writes known to be in IndexedDB
    struct Ask {
        int copy;  // the page's number of the copy that covers them
        std::uint64_t committed;
    };
    std::deque<Ask> waiting_;
    bool failing_ = false;
    bool persistAsked_ = false;
    std::chrono::steady_clock::time_point lastAsk_{};
};

}  // namespace zv::web
