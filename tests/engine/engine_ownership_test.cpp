// Engines made one after another on one thread each keep to their own: an engine that ends
// while a younger one runs tears its objects and routines down against itself, so that what
// they finish (a save group left open across a wait) reaches its own store and trace, and the
// younger engine plays on as if it had been alone.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "platform/routine.h"
#include "platform/scenes.h"
#include "platform/script.h"
#include "platform/store.h"

namespace zv {
namespace {

constexpr double kFrame = 1.0 / 60;

// A store that writes down what it is asked, in order.
class LoggedStore : public engine::StoreBackend {
  public:
    std::optional<std::int32_t> get(std::string_view key) override {
        auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional(it->second);
    }
    void set(std::string_view key, std::int32_t value) override {
        values[std::string(key)] = value;
        log.push_back("set " + std::string(key));
    }
    void beginGroup() override { log.push_back("begin"); }
    void endGroup() override { log.push_back("end"); }

    std::map<std::string, std::int32_t, std::less<>> values;
    std::vector<std::string> log;
};

// Saves two values together, five seconds apart: the group stays open across the wait.
class Saver : public Script {
  public:
    void start() override { startRoutine(Save()); }
    Routine Save() {
        Store::Group together;
        Store::setInt("first", 1);
        co_await wait(5);
        Store::setInt("second", 2);
    }
};

// One game on an engine of its own, with its store and its trace, which outlive the engine
// as a real store does.
struct Game {
    LoggedStore store;
    std::ostringstream trace;
    std::unique_ptr<engine::Engine> engine;

    explicit Game(std::uint64_t seed) {
        engine::Backend b;
        b.store = &store;
        engine = std::make_unique<engine::Engine>(b, engine::EngineOptions{seed});
        engine->trace().setOutput(&trace);
        registerScene("Saving", 0, [] { createObject("saver")->addScript<Saver>(); });
        engine->boot("Saving");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(kFrame);
    }
};

TEST(EngineOwnership, AnEngineEndingBesideAYoungerOneFinishesItsSavesInItsOwnStore) {
    // The frames the older engine plays before the younger is made, and the younger plays
    // before and after the older ends: before, across and after the five-second wait (300
    // frames) of each one's save group.
    struct Case {
        int olderLead, youngerBefore, youngerAfter;
    };
    const Case cases[] = {{0, 0, 10},    {1, 1, 400},    {30, 200, 200},
                          {299, 2, 320}, {301, 299, 30}, {400, 400, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "older lead " << c.olderLead << ", younger "
                                        << c.youngerBefore << " + " << c.youngerAfter);
        Game alone(7);
        alone.frames(c.youngerBefore + c.youngerAfter);
        alone.engine.reset();

        Game older(3);
        older.frames(c.olderLead);
        Game younger(7);
        younger.frames(c.youngerBefore);
        older.engine.reset();
        younger.frames(c.youngerAfter);
        younger.engine.reset();

        // The save starts with the first frame, so that a game that never ran one saved nothing.
        std::vector<std::string> saved;
        if (c.olderLead > 0) saved = {"begin", "set first"};
        if (c.olderLead > 300) saved.push_back("set second");
        if (c.olderLead > 0) saved.push_back("end");
        EXPECT_EQ(older.store.log, saved) << "the older engine's save group ends in its store";
        EXPECT_EQ(older.trace.str().find(R"("ev":"store_group","op":"end")") != std::string::npos,
                  c.olderLead > 0)
            << "and in its trace";
        EXPECT_EQ(younger.store.log, alone.store.log) << "the younger engine's store is its own";
        EXPECT_EQ(younger.trace.str(), alone.trace.str())
            << "the younger engine plays as if it had been alone";
    }
}

}  // namespace
}  // namespace zv
