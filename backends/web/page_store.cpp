#include "backends/web/page_store.h"

#include <emscripten.h>

#include <cstdlib>

#include "backends/common/report.h"
#include "engine/engine.h"

namespace zv::web {
namespace {

// As the desktop store tries a locked or full disk again.
constexpr auto kTryAgainEvery = std::chrono::milliseconds(250);

// "elsewhere\tWHY" or "blocked\tWHY" when the page keeps nothing in this visit (pre.js).
EM_JS(char*, zvStorageRefused, (), {
    const s = Module.zvStorage || {};
    return s.refused ? stringToNewUTF8(s.refused + "\t" + (s.why || "")) : 0;
});
// Asks for a copy of the files to IndexedDB; its number.
EM_JS(int, zvCopyAsk, (), { return Module.zvCopyAsk(); });
// Every copy up to this number is in IndexedDB.
EM_JS(int, zvCopiedUpTo, (), { return Module.zvCopies.done; });
// Why the last copy failed, once it has ended and none has succeeded since; else null.
EM_JS(char*, zvCopyError, (), {
    const c = Module.zvCopies;
    return c.error && !c.running ? stringToNewUTF8(c.error) : 0;
});
EM_JS(void, zvAskPersist, (), {
    if (Module.zvAskPersist) Module.zvAskPersist();
});

std::string taken(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

}  // namespace

PageStore::PageStore(SqliteStore& file) : file_(file), before_(file.unsaved()) {
    const std::string refused = taken(zvStorageRefused());
    if (refused.empty()) return;
    const auto tab = refused.find('\t');
    keepsNothing_ = true;
    notKeptWhy_ = refused.substr(tab + 1);
    tell(refused.rfind("elsewhere", 0) == 0
             ? "The game is open in another tab: progress here will not be kept"
             : "Progress will not be kept: the browser's storage cannot be used");
    backend::report("the page keeps no progress in this visit (" + notKeptWhy_ +
                    "): the saved progress is left as it is");
}

const engine::StoreNotice& PageStore::playerNotice() const {
    const engine::StoreNotice& file = file_.playerNotice();
    if (file.serial != fileSerial_) {
        fileSerial_ = file.serial;
        notice_ = {notice_.serial + 1, file.text, file.openElsewhere};
    }
    return notice_;
}

void PageStore::tell(std::string text) const {
    notice_ = {notice_.serial + 1, std::move(text), false};
}

std::uint64_t PageStore::committed() const {
    return made_ + before_ - file_.unsaved();
}

std::size_t PageStore::unsaved() const {
    return file_.unsaved() + (committed() - copied_);
}

void PageStore::set(std::string_view key, std::int32_t value) {
    file_.set(key, value);
    made_++;
    // A level won is the first progress worth asking the browser to keep when space runs low.
    if (!persistAsked_ && key == "HighestUnlockedLevel" && value > 1 && !keepsNothing_) {
        persistAsked_ = true;
        zvAskPersist();
    }
    copyWhatIsCommitted();
}

void PageStore::endGroup() {
    file_.endGroup();
    copyWhatIsCommitted();
}

void PageStore::retry() {
    file_.retry();
    copyWhatIsCommitted();
    hearCopies();
}

void PageStore::copyWhatIsCommitted() {
    const std::uint64_t now = committed();
    if (now <= asked_ || keepsNothing_) return;
    asked_ = now;
    waiting_.push_back({zvCopyAsk(), now});
    lastAsk_ = std::chrono::steady_clock::now();
}

void PageStore::hearCopies() {
    if (keepsNothing_) {
        if (!notKeptTraced_) {
            notKeptTraced_ = true;
            traceFailure(notKeptWhy_);
        }
        return;
    }
    const int done = zvCopiedUpTo();
    bool copied = false;
    while (!waiting_.empty() && waiting_.front().copy <= done) {
        copied_ = waiting_.front().committed;
        waiting_.pop_front();
        copied = true;
    }
    if (copied && failing_ && waiting_.empty()) {
        failing_ = false;
        backend::report("progress is saved in the browser again");
        tell("Progress is saved again");
    }
    if (waiting_.empty()) return;
    const std::string why = taken(zvCopyError());
    if (why.empty()) return;
    if (!failing_) {
        failing_ = true;
        backend::report("cannot save progress in the browser (" + why +
                        "); the game goes on and tries again");
        traceFailure(why);
        tell("Progress cannot be saved: the game keeps trying");
    }
    // One copy covers every write made before it: the newest ask stands for them all.
    if (std::chrono::steady_clock::now() - lastAsk_ < kTryAgainEvery) return;
    waiting_.clear();
    waiting_.push_back({zvCopyAsk(), asked_});
    lastAsk_ = std::chrono::steady_clock::now();
}

void PageStore::traceFailure(const std::string& why) {
    engine::Engine* engine = engine::Engine::currentOrNull();
    if (!engine) return;
    engine->trace().event("save_failed", [&](engine::JsonObject& o) {
        o.add("unsaved", std::int64_t(unsaved())).add("why", why);
    });
    engine->trace().flush();
}

}  // namespace zv::web
