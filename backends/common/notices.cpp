/*
 * Queues notices for the player, the front one being on show with `left_` as its remaining
 * seconds. A post also goes to `untraced_`, so a notice replaced before traceNew() runs is still
 * traced.
 */
#include "backends/common/notices.h"

#include <algorithm>
#include <utility>

namespace zv {

void Notices::post(Notice notice) {
    untraced_.push_back(notice);
    // One waiting notice of a kind: the newest says how things stand.
    auto same = std::find_if(queue_.begin(), queue_.end(),
                             [&](const Notice& n) { return n.id == notice.id; });
    // In an empty queue find_if returns end(), which equals begin(), hence the second test.
    if (same == queue_.begin() && !queue_.empty()) {
        *same = std::move(notice);
        // A replaced front notice gets its full time again.
        left_ = same->seconds;
        return;
    }
    if (same != queue_.end()) {
        *same = std::move(notice);
        // Further back, it keeps its place and the front's clock runs on.
        return;
    }
    queue_.push_back(std::move(notice));
    if (queue_.size() == 1) left_ = queue_.front().seconds;
}

void Notices::watch(const engine::StoreBackend* store) {
    if (!store) return;
    const engine::StoreNotice& said = store->playerNotice();
    // `storeSerial_` starts at 0, so serial 0 posts nothing.
    if (said.serial == storeSerial_) return;
    storeSerial_ = said.serial;
    if (said.text.empty()) return;
    post(Notice{.id = "store",
                .text = said.text,
                .seconds = said.openElsewhere ? 8.0 : 6.0,
                .leaves = said.openElsewhere});
}

void Notices::advance(double seconds) {
    if (queue_.empty()) return;
    left_ -= seconds;
    if (left_ > 0) return;
    dismiss();
}

void Notices::dismiss() {
    if (queue_.empty()) return;
    if (queue_.front().leaves) leaving_ = true;
    queue_.pop_front();
    // Overshoot is not carried over: the next notice starts with its full time.
    left_ = queue_.empty() ? 0 : queue_.front().seconds;
}

bool Notices::traceNew(engine::Trace& trace) {
    if (untraced_.empty()) return false;
    for (const Notice& n : untraced_)
        trace.event("notice",
                    [&](engine::JsonObject& o) { o.add("id", n.id).add("text", n.text); });
    untraced_.clear();
    return true;
}

}  // namespace zv
