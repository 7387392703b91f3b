// The engine's semantics through its public API: routines, the lifecycle,
// destruction, look-ups, scene loads, contacts, tweens and random numbers.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/physics2d.h"
#include "platform/random.h"
#include "platform/scenes.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui.h"

using namespace zv;

namespace {

// Holds one engine whose scene "Test" is built by the layout it is given. The layout has run by
// the time the constructor returns, so a test can use the pointers and handles it filled in at
// once, but no frame has been played. A test can therefore still change a script's fields before
// its start, which comes in frame 1.
struct World {
    engine::Engine engine{engine::Backend{}};
    // Seconds given to each frame. The crowd and area tests set it to 1/50 before their first
    // frame, so that each frame holds one physics step and the contacts logged in a frame belong
    // to that step alone.
    double step = 1.0 / 60;
    explicit World(std::function<void()> layout) {
        registerScene("Test", 0, std::move(layout));
        engine.boot("Test");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(step);
    }
};

// Records when a routine's steps run.
class Waiter : public Script {
  public:
    // Read when the routine reaches its wait, not when the script is added, so a test may set it
    // between building the world and the first frame.
    double seconds = 1.0;
    std::vector<int> stepFrames;
    bool startInStart = true;
    void start() override {
        if (startInStart) startRoutine(Run());
    }
    // Logs the frame at three points: at once, after the wait, and one frame later. The size of
    // stepFrames thus tells how far the routine has come: 1 means still waiting, 3 means finished.
    Routine Run() {
        stepFrames.push_back(Time::frameCount());
        co_await wait(seconds);
        stepFrames.push_back(Time::frameCount());
        co_await nextFrame();
        stepFrames.push_back(Time::frameCount());
    }
};

class Counter : public Script {
  public:
    int starts = 0, updates = 0, awakes = 0, enables = 0;
    // -1 stands for "has not happened"; real frames count from 1.
    int firstUpdateFrame = -1, startFrame = -1;
    void awake() override { awakes++; }
    void onEnable() override { enables++; }
    void start() override {
        starts++;
        startFrame = Time::frameCount();
        // Checked inside start itself, so an update that came too early fails here even if the
        // final counts look right.
        EXPECT_EQ(updates, 0) << "start must come before the first update";
    }
    void update() override {
        // The post-increment compares the old count, so only the first call records its frame.
        if (updates++ == 0) firstUpdateFrame = Time::frameCount();
    }
};

}  // namespace

TEST(Routines, WaitsResumeAtTheFirstFrameAtOrAfterTheirTime) {
    // The routine starts in frame 1 at t = 1/60, so a wait of 1.0 s is due at 61/60 and resumes in
    // frame 61, and one of 0.5 s in frame 31. A wait of exactly 1/60 is due at 2/60 and must
    // resume in frame 2, not a frame late. Zero, negative and tiny waits also give frame 2, as a
    // wait does not resume in the frame that began it.
    struct Case {
        double seconds;
        int resumeFrame;  // started in frame 1 at t = 1/60
    } cases[] = {{1.0, 61}, {0.5, 31}, {0.0, 2}, {-1.0, 2}, {0.001, 2}, {1.0 / 60, 2}};
    for (auto c : cases) {
        Waiter* w = nullptr;
        World world([&] { w = &createObject("W")->addScript<Waiter>(); });
        w->seconds = c.seconds;
        // The longest case resumes in frame 61 and logs its last step in frame 62, so 70 frames
        // cover every case.
        world.frames(70);
        ASSERT_EQ(w->stepFrames.size(), 3u) << c.seconds;
        EXPECT_EQ(w->stepFrames[0], 1) << "the first step runs at once";
        EXPECT_EQ(w->stepFrames[1], c.resumeFrame) << c.seconds;
        EXPECT_EQ(w->stepFrames[2], c.resumeFrame + 1);
    }
}

TEST(Routines, WaitsUseScaledTimeAndStandStillAtTimeScaleZero) {
    Waiter* w = nullptr;
    World world([&] { w = &createObject("W")->addScript<Waiter>(); });
    // One frame lets start run, so the routine is already waiting when the time scale drops to 0.
    world.frames(1);
    Time::setTimeScale(0);
    world.frames(120);
    EXPECT_EQ(w->stepFrames.size(), 1u);
    Time::setTimeScale(2);
    // At scale 2 each frame adds 1/30 s of scaled time. After 29 frames 29/30 s have passed, just
    // short of the 1 s wait; the 30th frame completes it and the 31st runs the step after
    // nextFrame.
    world.frames(29);
    EXPECT_EQ(w->stepFrames.size(), 1u);
    world.frames(2);  // 1 s of scaled time after 30 frames, then the next frame
    EXPECT_EQ(w->stepFrames.size(), 3u);
}

TEST(Routines, EndWhenTheOwnerIsDeactivatedOrDestroyed) {
    for (bool destroyIt : {false, true}) {
        Waiter* w = nullptr;
        Obj o;
        World world([&] {
            o = createObject("W");
            w = &o->addScript<Waiter>();
        });
        // Ten frames put the routine inside its 1 s wait, with only its first step logged. The 100
        // frames that follow run well past frame 61, where it would have resumed.
        world.frames(10);
        if (destroyIt)
            destroy(o);
        else
            o->setActive(false);
        world.frames(100);
        if (!destroyIt) {
            EXPECT_EQ(w->stepFrames.size(), 1u);
            o->setActive(true);  // reactivating does not revive the routine
            world.frames(100);
            // A size of 1 also shows that start did not run a second time, since a new run of the
            // routine would log a frame at once.
            EXPECT_EQ(w->stepFrames.size(), 1u);
        } else {
            // Only the handle is read in this branch: the script went with its object, so w must
            // not be used here.
            EXPECT_FALSE(o);
        }
    }
}

namespace {
// Runs two routines on one script, of which the second stops both. Loop adds one to steps each
// frame, at most 60 in the frames the test plays before looking, so a count of 1000 or more can
// only mean that Stopper ran on past its last co_await.
class SelfStopper : public Script {
  public:
    int steps = 0;
    bool afterStop = false;
    void start() override {
        startRoutine(Loop());
        startRoutine(Stopper());
    }
    Routine Loop() {
        for (;;) {
            steps++;
            co_await nextFrame();
        }
    }
    Routine Stopper() {
        co_await wait(0.1);
        stopAllRoutines();  // itself included
        afterStop = true;   // the current step finishes...
        co_await nextFrame();
        steps += 1000;  // ...but no further step runs
    }
};
}  // namespace

TEST(Routines, StoppingAllRoutinesFromInsideOneIsSafe) {
    SelfStopper* s = nullptr;
    World world([&] { s = &createObject("S")->addScript<SelfStopper>(); });
    world.frames(60);
    EXPECT_TRUE(s->afterStop);
    EXPECT_GT(s->steps, 1);
    EXPECT_LT(s->steps, 1000);
    // Ten more frames must leave the count where it is, which shows that Loop was stopped too and
    // not only the routine that made the call.
    int frozen = s->steps;
    world.frames(10);
    EXPECT_EQ(s->steps, frozen);
}

TEST(Lifecycle, StartRunsOnceBeforeTheFirstUpdateAlsoForLateActivation) {
    Counter *early = nullptr, *late = nullptr;
    Obj lateObj;
    World world([&] {
        early = &createObject("Early")->addScript<Counter>();
        lateObj = createObject("Late");
        late = &lateObj->addScript<Counter>();
        // The object is active while its script is added and is turned off later in the same
        // layout. That awakes is still 0 afterwards shows that awake does not run at once inside
        // addScript while a scene is being built.
        lateObj->setActive(false);
    });
    EXPECT_EQ(early->awakes, 1);
    EXPECT_EQ(late->awakes, 0) << "awake waits for the first activation";
    world.frames(5);
    EXPECT_EQ(early->starts, 1);
    EXPECT_EQ(early->startFrame, 1);
    EXPECT_EQ(early->firstUpdateFrame, 1);
    EXPECT_EQ(late->starts, 0);
    lateObj->setActive(true);
    // No frame has passed since setActive, so awake must have run inside that call. Start waits
    // for the next frame, which is frame 6 after the five already played.
    EXPECT_EQ(late->awakes, 1);
    world.frames(3);
    // Turning the object off and on again calls onEnable a second time but neither awake nor
    // start, hence 2 enables beside 1 start.
    lateObj->setActive(false);
    lateObj->setActive(true);
    world.frames(3);
    EXPECT_EQ(late->starts, 1);
    EXPECT_EQ(late->startFrame, 6);
    EXPECT_EQ(late->enables, 2);
}

namespace {
// Logs what reaches it, with the frame: nothing may come before its start.
class LifeLog : public Script {
  public:
    std::vector<std::string> calls;
    int startFrame = -1;
    void start() override {
        calls.push_back("start");
        startFrame = Time::frameCount();
    }
    void update() override {
        // Updates in a row are folded into one entry, so the log keeps the order of the different
        // calls without growing each frame.
        if (calls.empty() || calls.back() != "update") calls.push_back("update");
    }
    void onContact2D(Collider2D&) override { calls.push_back("contact"); }
};

// Wakes the object under test in one of the ways a game does.
class Waker : public Script {
  public:
    // Each callback gets the Waker itself, so that a test's lambda can start a routine on it.
    std::function<void(Waker&)> onUpdate, onContact;
    void update() override {
        if (onUpdate) onUpdate(*this);
    }
    void onContact2D(Collider2D&) override {
        if (onContact) onContact(*this);
    }
    // The handle is taken by value and so lives in the coroutine's own frame across the wait.
    // wokenIn points at a variable of the test, which must still exist when the routine resumes.
    Routine activateNextFrame(Obj subject, int* wokenIn) {
        co_await nextFrame();
        subject->setActive(true);
        *wokenIn = Time::frameCount();
    }
};

// An object with a collider on the hazard at the origin, so its first fixed step has a
// contact waiting for it.
Obj makeSubject(std::string name, LifeLog*& log, bool active) {
    // The activity is set last, after collider and script are in place, so a subject asked to be
    // inactive is complete and needs only setActive(true) to wake. The caller's pointer is filled
    // through the reference to log.
    Obj o = createObject(std::move(name));
    o->addBoxCollider2D({1, 1});
    log = &o->addScript<LifeLog>();
    o->setActive(active);
    return o;
}
}  // namespace

TEST(Lifecycle, StartComesFirstWhateverWokeTheScript) {
    enum class How { CreatedInUpdate, ButtonPress, Routine, ContactCallback, SceneLoad };
    struct Case {
        const char* name;
        How how;
        // The Waker's update acts when the frame count equals this number. For the routine case
        // that is the frame that starts the routine, and the subject wakes one frame later, in
        // frame 5. The contact case does not depend on it, as the first contact does the waking.
        int wakeFrame;  // when the subject is woken, counted from the first frame
    };
    const Case cases[] = {
        {"created in an update", How::CreatedInUpdate, 3},
        {"activated by a button press", How::ButtonPress, 3},
        {"activated by a routine", How::Routine, 4},
        {"activated inside a contact callback", How::ContactCallback, 1},
        {"activated in the frame of a scene load", How::SceneLoad, 3},
    };
    for (const Case& c : cases) {
        // A frame lasts about 0.0167 s. With steps of 0.02 s some frames have no physics step at
        // all, while with 0.005 s there are three or four in a frame, so the subject meets its
        // start at different places relative to the fixed steps.
        for (double fixedStep : {0.02, 0.005}) {  // one step in some frames, several in each
            SCOPED_TRACE(std::string(c.name) + ", fixed step " + std::to_string(fixedStep));
            engine::Engine engine{engine::Backend{}, {.seed = 1, .fixedStep = fixedStep}};
            LifeLog* log = nullptr;
            Obj subject;
            int wokenIn = -1;
            // Used only by the scene-load case, where the subject is built active by the new scene
            // and the frame of the build counts as the frame it woke in.
            registerScene("Next", 1, [&] {
                subject = makeSubject("Subject", log, true);
                wokenIn = Time::frameCount();
            });
            registerScene("Test", 0, [&] {
                Obj hazard = createObject("Hazard");
                hazard->addBoxCollider2D({1, 1});
                // Kept across the load of "Next", so that the subject built there finds the hazard
                // at the origin and has a contact waiting as in the other cases.
                dontDestroyOnLoad(hazard);
                Obj canvas = createObject("Canvas");
                canvas->addRect().sizeDelta = {1920, 1080};
                Obj button = createObject("Button", canvas);
                button->addRect().sizeDelta = {200, 100};
                button->addImage();
                // subject is captured by reference because it is still empty here; it is assigned
                // further down in this layout, before any click can come.
                button->addButton().onClick = [&] {
                    subject->setActive(true);
                    wokenIn = Time::frameCount();
                };
                // The other two ways create their subject at the moment they wake it, so here it
                // stays empty for them.
                if (c.how != How::CreatedInUpdate && c.how != How::SceneLoad)
                    subject = makeSubject("Subject", log, false);
                Waker& waker = createObject("Waker")->addScript<Waker>();
                waker.onUpdate = [&](Waker& self) {
                    if (Time::frameCount() != c.wakeFrame) return;
                    if (c.how == How::CreatedInUpdate) {
                        subject = makeSubject("Subject", log, true);
                        wokenIn = Time::frameCount();
                    } else if (c.how == How::Routine) {
                        // The subject is not woken in this update: the routine first waits for the
                        // next frame and then records wokenIn itself.
                        self.startRoutine(self.activateNextFrame(subject, &wokenIn));
                    } else if (c.how == How::SceneLoad) {
                        SceneManager::loadScene("Next");
                    }
                };
                if (c.how == How::ContactCallback) {
                    // Overlaps the hazard from the first physics step, so its contact callback
                    // wakes the subject from inside the delivery of contacts.
                    Obj toucher = createObject("Toucher");
                    toucher->addBoxCollider2D({1, 1});
                    toucher->addScript<Waker>().onContact = [&](Waker&) {
                        // The toucher also meets the subject once that is awake. Without this
                        // return the second contact would overwrite wokenIn with a later moment,
                        // and the comparison with startFrame would mean nothing.
                        if (subject->activeSelf()) return;
                        subject->setActive(true);
                        wokenIn = Time::frameCount();
                    };
                }
            });
            engine.boot("Test");
            for (int f = 1; f <= 8; ++f) {
                if (c.how == How::ButtonPress && f == c.wakeFrame) {
                    // Pressed and released before the frame is played, at the middle of the 1920
                    // by 1080 canvas where the button lies, so that frame f is the one that
                    // handles the click.
                    engine.input().pointerDown({960, 540});
                    engine.input().pointerUp({960, 540});
                }
                engine.frame(1.0 / 60);
            }
            ASSERT_NE(log, nullptr);
            ASSERT_FALSE(log->calls.empty());
            EXPECT_EQ(log->calls.front(), "start");
            EXPECT_EQ(std::count(log->calls.begin(), log->calls.end(), "start"), 1);
            EXPECT_NE(std::find(log->calls.begin(), log->calls.end(), "contact"), log->calls.end())
                << "the waiting contact still arrives, after the start";
            // Equality, not just order: a script woken in the middle of a frame, even from a
            // contact or a routine, must start in that same frame rather than in the next.
            EXPECT_EQ(log->startFrame, wokenIn) << "started before the frame it woke in is drawn";
        }
    }
}

namespace {
// A crowd that changes itself: objects shown, hidden, made (some under another, some hidden
// at once) and destroyed, from updates, starts and routines, at random.
struct Stage {
    std::mt19937 rng;
    // Only ever appended to. Handles of objects that have gone stay in the list and test as false,
    // so whoever picks one must check it first.
    std::vector<Obj> made;
    void shuffle();
};
// Actors are created by addScript with no arguments, so they reach the stage through this pointer.
// It must be set before the first frame, because Actor's start and update use it unchecked.
Stage* gStage = nullptr;

class Actor : public Script {
  public:
    bool woke = false, started = false;
    void awake() override { woke = true; }
    void start() override {
        started = true;
        // One start in four changes the crowd while scripts are being started, so objects can be
        // woken, hidden or created in the middle of that work.
        if (gStage->rng() % 4 == 0) gStage->shuffle();
    }
    void update() override {
        EXPECT_TRUE(started) << "an update before the start";
        if (gStage->rng() % 16 == 0) gStage->shuffle();
        if (gStage->rng() % 32 == 0) startRoutine(shuffleNextFrame());
    }
    Routine shuffleNextFrame() {
        co_await nextFrame();
        gStage->shuffle();
    }
};

void Stage::shuffle() {
    // Taken by value: the creating case below appends to made, which may move its storage and
    // would leave a reference dangling.
    Obj o = made[rng() % made.size()];
    switch (rng() % 4) {
        // Two of the four outcomes toggle an object, one creates and one destroys, and that last
        // only half the time, so over the run more objects are made than are picked for
        // destruction.
        case 0:
        case 1:
            if (o) o->setActive(!o->activeSelf());
            break;
        case 2: {
            // One time in three the picked object becomes the parent, otherwise an empty handle
            // puts the new one at the top. The handle alone is not enough as a check, because it
            // stays true until the end of the frame in which the object was destroyed.
            Obj parent = rng() % 3 == 0 && o && !o->isDestroyed() ? o : Obj{};
            Obj n = createObject("Actor", parent);
            n->addScript<Actor>();
            if (rng() % 2) n->setActive(false);
            made.push_back(n);
            break;
        }
        case 3:
            if (o && rng() % 2) destroy(o);
            break;
    }
}
}  // namespace

// Whichever objects, older or newer, wake from whatever call, every script awake on an
// active object has started by the end of its frame, and none updates before its start.
TEST(Lifecycle, EveryAwakeScriptOfAnActiveObjectHasStartedByTheEndOfTheFrame) {
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Stage stage{std::mt19937(seed), {}};
        gStage = &stage;
        World world([&] {
            for (int i = 0; i < 10; ++i) {
                Obj o = createObject("Actor");
                o->addScript<Actor>();
                stage.made.push_back(o);
            }
        });
        for (int frame = 1; frame <= 120; ++frame) {
            world.frames(1);
            for (Obj o : stage.made) {
                // Objects that are gone or hidden, themselves or through a parent, are passed
                // over: an actor hidden before its start could run is not owed one yet.
                if (!o || !o->activeInHierarchy()) continue;
                for (const auto& s : o->scripts()) {
                    auto* a = dynamic_cast<Actor*>(s.get());
                    // Passes for a script that is not an Actor, for one not yet awake and for one
                    // that has started; only an awake Actor without its start fails.
                    ASSERT_TRUE(!a || !a->woke || a->started) << "at frame " << frame;
                }
            }
        }
        gStage = nullptr;
    }
}

namespace {
struct Stepper : Script {
    int updates = 0;
    void update() override { updates++; }
};
// Declares no update of its own, so the count in the test below can only rise if the engine calls
// the one inherited from Stepper.
struct SteppingSubclass : Stepper {};
}  // namespace

TEST(Lifecycle, AClassUpdatesThroughTheUpdateItInherits) {
    SteppingSubclass* s = nullptr;
    World world([&] { s = &createObject("S")->addScript<SteppingSubclass>(); });
    world.frames(3);
    EXPECT_EQ(s->updates, 3);
}

TEST(Destruction, TakesEffectAfterTheFrameAndDelayedDestructionWaits) {
    struct Killer : Script {
        Obj victim;
        bool readAfter = false;
        void update() override {
            if (Time::frameCount() == 2) {
                destroy(victim);
                // Read in the same update as the destroy call: until the frame ends the handle
                // still holds and the name can be read, and only isDestroyed tells that the object
                // is going.
                readAfter = victim && victim->name() == "Victim" && victim->isDestroyed();
            }
        }
    };
    Killer* k = nullptr;
    Obj later;
    World world([&] {
        k = &createObject("K")->addScript<Killer>();
        k->victim = createObject("Victim");
        createObject("Child", k->victim);
        later = createObject("Later");
    });
    // Asked for before the first frame, at time 0, so it is due at 0.5 s, which is frame 30. The 2
    // and then 27 frames below reach frame 29, at about 0.483 s, where the object must still
    // exist.
    destroy(later, 0.5f);
    world.frames(2);
    EXPECT_TRUE(k->readAfter);
    EXPECT_FALSE(k->victim);
    // The look-up that also sees inactive objects is used, so finding nothing means the child is
    // gone and not merely hidden.
    EXPECT_FALSE(findObjectIncludingInactive("Child")) << "children go with their parent";
    world.frames(27);
    EXPECT_TRUE(later);
    world.frames(1);  // 0.5 s have passed
    EXPECT_FALSE(later);
}

TEST(Lookups, InactiveObjectsAreNotFound) {
    Obj a, b;
    World world([&] {
        a = createObject("Thing");
        a->addScript<Counter>();
        a->setActive(false);
        Obj parent = createObject("Parent");
        b = createObject("Nested", parent);
        parent->setActive(false);
    });
    EXPECT_FALSE(findObject("Thing"));
    EXPECT_EQ(findObjectOfType<Counter>(), nullptr);
    EXPECT_FALSE(findObject("Nested")) << "active itself, but under an inactive parent";
    a->setActive(true);
    EXPECT_EQ(findObject("Thing"), a);
    EXPECT_NE(findObjectOfType<Counter>(), nullptr);
    EXPECT_EQ(findObjectIncludingInactive("Nested"), b);
}

namespace {
// A class of its own below Counter, so that the random changes can also add plain Counters, which
// a look-up for Tally must pass over.
class Tally : public Counter {};
}  // namespace

// The look-up keeps its answer between calls: whatever changed in between (objects made
// earlier or later activated and deactivated, scripts added, objects destroyed, moved under
// another parent), it is the first active script of the class in creation order.
TEST(Lookups, TheFirstActiveScriptOfAClassIsFoundWhateverChangedSinceTheLastLookUp) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        std::vector<Obj> made;  // creation order
        World world([&] {
            for (int i = 0; i < 12; ++i) made.push_back(createObject("Thing"));
        });
        // The answer to compare with, found afresh by walking all objects in creation order with
        // nothing remembered between calls.
        auto firstMade = [&]() -> Tally* {
            for (Obj o : made)
                if (o && o->activeInHierarchy())
                    if (Tally* t = o->getScript<Tally>()) return t;
            return nullptr;
        };
        // A parent for `o` that is not `o` itself nor under it.
        auto parentFor = [&](Obj o) {
            Obj p = made[rng() % made.size()];
            // Walks from the candidate up to the top. If o is met on the way, or is the candidate
            // itself, an empty handle is returned and o goes to the top level instead, so no
            // object ends up beneath itself.
            for (Obj up = p; up; up = up->parent())
                if (up == o) return Obj{};
            return p;
        };
        for (int change = 0; change < 300; ++change) {
            const std::size_t k = rng() % made.size();
            Obj o = made[k];
            if (!o) {
                // The replacement goes to the end and not into the freed place, because made must
                // stay in creation order for firstMade to give the right answer. The look-up is
                // next compared after a later change.
                made.erase(made.begin() + std::ptrdiff_t(k));
                made.push_back(createObject("Thing"));
                continue;
            }
            switch (rng() % 6) {
                case 0:
                    o->setActive(!o->activeSelf());
                    break;
                case 1:
                    o->addScript<Tally>();
                    break;
                case 2:
                    o->addScript<Counter>();
                    break;
                case 3:
                    destroy(o);
                    break;
                case 4:
                    o->setParent(parentFor(o));
                    break;
                case 5:
                    world.frames(1);
                    break;
            }
            // Destruction takes effect at the end of a frame; until then the object is found.
            ASSERT_EQ(findObjectOfType<Tally>(), firstMade()) << "after change " << change;
        }
    }
}

TEST(Scenes, SingleLoadsKeepOnlySurvivorsAndAsyncLoadsTakeAFrame) {
    engine::Engine engine{engine::Backend{}};
    Obj keeper, goner;
    int secondBuilt = 0;
    registerScene("First", 0, [&] {
        keeper = createObject("Keeper");
        createObject("KeeperChild", keeper);
        dontDestroyOnLoad(keeper);
        goner = createObject("Goner");
    });
    registerScene("Second", 1, [&] {
        secondBuilt++;
        createObject("Fresh");
    });
    engine.boot("First");
    // Only asks for the load: the operation is not done and the second layout has not run until a
    // frame is played.
    auto op = SceneManager::loadSceneAsync(1);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(secondBuilt, 0);
    engine.frame(1.0 / 60);
    EXPECT_TRUE(op->isDone()) << "done after one frame";
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_TRUE(keeper);
    // The child was never marked itself; it survives because its parent does.
    EXPECT_TRUE(findObject("KeeperChild"));
    EXPECT_FALSE(goner);
    EXPECT_TRUE(findObject("Fresh"));
    EXPECT_EQ(SceneManager::activeSceneName(), "Second");
    // First's layout runs again, so keeper and goner now refer to newly built objects, and the
    // Goner found below is the new one. The earlier one went with the single load.
    SceneManager::loadSceneAsync("First", LoadMode::Additive);
    engine.frame(1.0 / 60);
    engine.frame(1.0 / 60);
    EXPECT_TRUE(findObject("Fresh")) << "an additive load keeps what is there";
    EXPECT_TRUE(findObject("Goner"));
}

namespace {
class ContactLog : public Script {
  public:
    std::vector<std::string> touched;
    void onContact2D(Collider2D& other) override { touched.push_back(other.gameObject().name()); }
};
}  // namespace

TEST(Contacts, BeginContactFiresOncePerNewOverlapOnBothSides) {
    ContactLog *a = nullptr, *b = nullptr, *c = nullptr;
    Obj ob, oc;
    World world([&] {
        Obj oa = createObject("A");
        oa->addBoxCollider2D({1, 1});
        a = &oa->addScript<ContactLog>();
        ob = createObject("B");
        // The circle reaches left to 0.8 - 0.4 = 0.4 while A's box reaches right to 0.5, so they
        // overlap by 0.1. Ten frames of lasting overlap must still give each side one call.
        ob->setPosition({0.8f, 0, 0});
        ob->addCircleCollider2D(0.4f);
        b = &ob->addScript<ContactLog>();
        oc = createObject("C");
        oc->setPosition({5, 0, 0});
        oc->addBoxCollider2D({1, 1});
        c = &oc->addScript<ContactLog>();
    });
    world.frames(10);
    EXPECT_EQ(a->touched, std::vector<std::string>{"B"});
    EXPECT_EQ(b->touched, std::vector<std::string>{"A"});
    EXPECT_TRUE(c->touched.empty());
    // At 3 the circle's left edge is at 2.6, clear of A. The frames here must include a physics
    // step that sees the two apart, or the return would not count as a new overlap.
    ob->setPosition({3, 0, 0});
    world.frames(3);
    ob->setPosition({0.8f, 0, 0});
    world.frames(3);
    EXPECT_EQ(a->touched.size(), 2u) << "a new overlap after a separation";
    oc->setPosition({0.5f, 0.5f, 0});
    // Turned off before any step runs at the new place, where C's box covers 0 to 1 on both axes
    // and so meets both A and B. Turning it on again must begin both contacts, though nothing has
    // moved.
    oc->collider2D()->setEnabled(false);
    world.frames(3);
    EXPECT_TRUE(c->touched.empty()) << "disabled colliders take no part";
    oc->collider2D()->setEnabled(true);
    world.frames(3);
    EXPECT_EQ(c->touched.size(), 2u);  // A and B
}

TEST(Contacts, TheThreeDimensionalChannelIsSeparate) {
    struct Log3 : Script {
        int hits2 = 0, hits3 = 0;
        void onContact2D(Collider2D&) override { hits2++; }
        void onContact3D(Collider3D&) override { hits3++; }
    };
    Log3* l = nullptr;
    World world([&] {
        Obj a = createObject("A");
        a->addBoxCollider3D({1, 1, 1});
        l = &a->addScript<Log3>();
        Obj b = createObject("B");
        b->addBoxCollider3D({1, 1, 1});
        // B takes part in both channels but A only in the 3D one, so A gets one 3D call and no 2D
        // call although B's flat box lies over the same spot.
        b->addBoxCollider2D({1, 1});
    });
    world.frames(3);
    EXPECT_EQ(l->hits3, 1);
    EXPECT_EQ(l->hits2, 0);
}

namespace {
// Every begin-contact of a step, as the pair of the two objects' indices.
struct PairLog : Script {
    // Both sides of a pair are called, and only the one with the smaller index logs it. Each pair
    // thus appears once, smaller index first, the same form the test's double loop produces. Every
    // object with a 2D collider must carry this script, since the other's is used without a check.
    int index = 0;
    std::vector<std::pair<int, int>>* begun = nullptr;
    void onContact2D(Collider2D& other) override {
        int o = other.gameObject().getScript<PairLog>()->index;
        if (index < o) begun->emplace_back(index, o);
    }
};

struct Shape {
    Vec2 at;
    float half;  // half the box's side, or the circle's radius
    bool circle;
};

// Edges that just touch count as an overlap in all three branches. A box and a circle are tested
// from the box's nearest point to the centre: a box of half side 0.5 at the origin and a circle of
// radius 0.4 at (0.8, 0) give the point (0.5, 0), and 0.3 squared = 0.09 is at most 0.16, so they
// touch. A centre inside the box gives distance 0.
bool touchesExactly(const Shape& a, const Shape& b) {
    if (a.circle && b.circle) {
        float dx = a.at.x - b.at.x, dy = a.at.y - b.at.y, r = a.half + b.half;
        return dx * dx + dy * dy <= r * r;
    }
    if (a.circle || b.circle) {
        const Shape& c = a.circle ? a : b;
        const Shape& box = a.circle ? b : a;
        float nx = std::clamp(c.at.x, box.at.x - box.half, box.at.x + box.half);
        float ny = std::clamp(c.at.y, box.at.y - box.half, box.at.y + box.half);
        float dx = c.at.x - nx, dy = c.at.y - ny;
        return dx * dx + dy * dy <= c.half * c.half;
    }
    return std::fabs(a.at.x - b.at.x) <= a.half + b.half &&
           std::fabs(a.at.y - b.at.y) <= a.half + b.half;
}

enum class Crowd { Spread, Column, ColumnAndRow, Clump };
}  // namespace

// However the bodies crowd (spread along a field, stacked in a column, a column crossing a
// row, a clump under one body far larger than the rest), and as bodies come, go and have
// their colliders turned off and on, the contacts that begin at each step are exactly the
// new overlaps that testing every pair finds.
TEST(Contacts, CrowdsBeginTheSameContactsAsTestingEveryPair) {
    struct Case {
        Crowd crowd;
        int bodies;
        std::uint32_t seed;
    };
    const Case cases[] = {{Crowd::Spread, 40, 1},        {Crowd::Spread, 700, 2},
                          {Crowd::Column, 300, 3},       {Crowd::Column, 700, 4},
                          {Crowd::ColumnAndRow, 600, 5}, {Crowd::Clump, 120, 6},
                          {Crowd::Clump, 600, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE("crowd " + std::to_string(int(c.crowd)) + ", " + std::to_string(c.bodies) +
                     " bodies, seed " + std::to_string(c.seed));
        std::vector<std::pair<int, int>> begun;
        struct Body {
            Obj object;
            Shape shape;
            bool taking = true;  // alive, with its collider on
        };
        std::vector<Body> bodies;
        std::mt19937 rng(c.seed);
        auto uniform = [&](float lo, float hi) {
            return std::uniform_real_distribution<float>(lo, hi)(rng);
        };
        // The extents grow with the number of bodies, so that the crowding stays alike: 700 bodies
        // in a column span -87.5 to 87.5 in height but only 0.4 in width. The clump is the
        // exception, as its area stays 6 by 6 and more bodies make it denser. In the crossing, odd
        // indices form the column and even ones the row.
        auto place = [&](int i) {
            const float n = float(c.bodies);
            switch (c.crowd) {
                case Crowd::Spread:
                    return Vec2{uniform(-n / 20, n / 20), uniform(-5, 5)};
                case Crowd::Column:
                    return Vec2{uniform(-0.2f, 0.2f), uniform(-n / 8, n / 8)};
                case Crowd::ColumnAndRow:
                    return i % 2 ? Vec2{uniform(-0.2f, 0.2f), uniform(-n / 8, n / 8)}
                                 : Vec2{uniform(-n / 8, n / 8), uniform(-0.2f, 0.2f)};
                case Crowd::Clump:
                    return Vec2{uniform(-3, 3), uniform(-3, 3)};
            }
            return Vec2{};
        };
        auto add = [&] {
            // A body's index is its position in bodies. It stays valid because nothing is removed
            // from the vector: a destroyed body keeps its place with taking set to false.
            const int i = int(bodies.size());
            Obj o = createObject("Body");
            bool circle = rng() % 2;
            // The first body of a clump reaches 40 from its centre and so covers the whole 6 by 6
            // area and everyone in it, whereas the others reach at most 0.5.
            float half = c.crowd == Crowd::Clump && i == 0 ? 40.0f : uniform(0.1f, 0.5f);
            Shape s{place(i), half, circle};
            o->setPosition({s.at.x, s.at.y, 0});
            if (circle)
                o->addCircleCollider2D(half);
            else
                o->addBoxCollider2D({2 * half, 2 * half});
            PairLog& log = o->addScript<PairLog>();
            log.index = i;
            log.begun = &begun;
            bodies.push_back({o, s});
        };
        World world([&] {
            for (int i = 0; i < c.bodies; ++i) add();
        });
        world.step = 1.0 / 50;  // one physics step a frame
        // The overlaps of the previous step. A pair is expected to begin only if it overlaps now
        // and is not in here, so a pair that parted, or lost a collider for a step, begins again
        // when it meets.
        std::set<std::pair<int, int>> before;
        for (int frame = 0; frame < 12; ++frame) {
            begun.clear();
            world.frames(1);
            std::set<std::pair<int, int>> now;
            std::vector<std::pair<int, int>> expected;
            for (int i = 0; i < int(bodies.size()); ++i)
                for (int j = i + 1; j < int(bodies.size()); ++j)
                    if (bodies[i].taking && bodies[j].taking &&
                        touchesExactly(bodies[i].shape, bodies[j].shape)) {
                        now.insert({i, j});
                        if (!before.count({i, j})) expected.emplace_back(i, j);
                    }
            // The order in which contacts are delivered is not under test. expected needs no
            // sorting, as its loops produce the pairs in ascending order.
            std::sort(begun.begin(), begun.end());
            ASSERT_EQ(begun, expected) << "at frame " << frame;
            before = std::move(now);
            // Each body moves a little, some jump across the field; a few leave and as many
            // come, and a few have their collider turned off or back on.
            const int count = int(bodies.size());
            for (int i = 0; i < count; ++i) {
                Body& b = bodies[i];
                if (!b.object) continue;
                if (rng() % 40 == 0) {
                    destroy(b.object);
                    // Cleared at once and not when the handle empties: a body marked for
                    // destruction is expected to begin no contact in the coming step.
                    b.taking = false;
                    // Adding may move the vector's storage and leave b dangling, so nothing may
                    // use b after this call, and the loop goes straight on to the next body.
                    add();
                    continue;
                }
                if (rng() % 40 == 0) {
                    b.taking = !b.taking;
                    b.object->collider2D()->setEnabled(b.taking);
                }
                Shape& s = b.shape;
                s.at = rng() % 10 == 0
                           ? place(i)
                           : Vec2{s.at.x + uniform(-0.3f, 0.3f), s.at.y + uniform(-0.3f, 0.3f)};
                b.object->setPosition({s.at.x, s.at.y, 0});
            }
        }
    }
}

// A watcher asks for the bodies of some tags in an area: it gets, in creation order, those
// of the latest step inside the area whose objects have one of the tags and are still
// active and not being destroyed; and every one of them, with no tags given. Tags, places
// and activity vary at random, and between the step and the question some objects are
// turned off or destroyed and some change their tag.
TEST(Contacts, BodiesInAnAreaAreTheTaggedOnesAScanOfTheObjectsFinds) {
    // One tag begins with another, so the tags must be compared whole: asking for "Enemy" must not
    // bring in "EnemyBullet".
    const std::string_view kTags[] = {"Enemy", "EnemyBullet", "Coin1", "Life", "Untagged"};
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        auto uniform = [&](float lo, float hi) {
            return std::uniform_real_distribution<float>(lo, hi)(rng);
        };
        struct Body {
            Obj object;
            Vec2 at;
            std::string_view tag;
            // Kept apart from the present state because the question is about the bodies of the
            // latest step: one turned on after that step must not be found yet.
            bool atTheStep = false;  // active with its collider on when the step ran
        };
        std::vector<Body> bodies;
        auto add = [&] {
            Body b{createObject("Body"), {uniform(-10, 10), uniform(-6, 6)}, kTags[rng() % 5]};
            b.object->setTag(std::string(b.tag));
            b.object->setPosition({b.at.x, b.at.y, 0});
            b.object->addBoxCollider2D({0.5f, 0.5f});
            bodies.push_back(b);
        };
        World world([&] {
            for (int i = 0; i < 150; ++i) add();
        });
        world.step = 1.0 / 50;  // one physics step a frame
        for (int frame = 0; frame < 10; ++frame) {
            world.frames(1);
            // Drops the bodies whose destruction took effect with this frame. The rest keep their
            // order, so bodies stays in creation order, which is the order the answer must have.
            std::erase_if(bodies, [](const Body& b) { return !b.object; });
            for (Body& b : bodies) b.atTheStep = b.object->activeInHierarchy();
            // Activity, destruction and tags change here but not places, so b.at still holds where
            // each body was at the step, the place that decides whether it is inside.
            for (Body& b : bodies) {
                if (rng() % 15 == 0) destroy(b.object);
                if (rng() % 15 == 0) b.object->setActive(!b.object->activeSelf());
                if (rng() % 15 == 0) {
                    b.tag = kTags[rng() % 5];
                    b.object->setTag(std::string(b.tag));
                }
            }
            for (int question = 0; question < 8; ++question) {
                // Each tag is asked for with a chance of one in three, so about 13 in 100
                // questions name none and must return the bodies of every tag.
                std::vector<std::string_view> asked;
                for (std::string_view tag : kTags)
                    if (rng() % 3 == 0) asked.push_back(tag);
                const Rect area{uniform(-12, 4), uniform(-8, 2), uniform(0, 16), uniform(0, 12)};
                std::vector<GameObject*> expected, found;
                for (const Body& b : bodies) {
                    // The boxes have side 0.5, so each reaches 0.25 from its centre. A body counts
                    // as soon as its box touches the area: one at x = 2 is in for an area that
                    // begins at 2.25, though its centre is outside.
                    const bool inside =
                        b.at.x + 0.25f >= area.x && b.at.x - 0.25f <= area.x + area.w &&
                        b.at.y + 0.25f >= area.y && b.at.y - 0.25f <= area.y + area.h;
                    const bool tagged = asked.empty() ||
                                        std::find(asked.begin(), asked.end(), b.tag) != asked.end();
                    if (b.atTheStep && inside && tagged && b.object->activeInHierarchy() &&
                        !b.object->isDestroyed())
                        expected.push_back(b.object.get());
                }
                world.engine.bodiesIn(area, asked, found);
                ASSERT_EQ(found, expected) << "frame " << frame << ", question " << question;
            }
            // Some move, some change their tag, a few come, before the next step.
            for (Body& b : bodies) {
                // Moves come only after the questions, just before the next step, which is the
                // first to see the new places.
                if (!b.object || b.object->isDestroyed()) continue;
                if (rng() % 4 == 0) {
                    b.at = {uniform(-10, 10), uniform(-6, 6)};
                    b.object->setPosition({b.at.x, b.at.y, 0});
                }
                if (rng() % 10 == 0) {
                    b.tag = kTags[rng() % 5];
                    b.object->setTag(std::string(b.tag));
                }
            }
            for (int i = 0; i < 5; ++i) add();
        }
    }
}

namespace {
// Plays the world forward to the frame nearest to time t and reads the object there: 0.25 s is
// frame 15. Rounding keeps a product that falls a hair below a whole number from losing a frame.
// It cannot go back, so samples must be asked for in order of time.
double sampleAt(World& world, Obj o, double t, const std::function<float(Obj)>& read) {
    int target = static_cast<int>(std::lround(t * 60));
    while (Time::frameCount() < target) world.frames(1);
    return read(o);
}
}  // namespace

TEST(Tweens, CurvesAndLoopModesAtSamplePoints) {
    Obj punchObj, moveObj, linObj;
    World world([&] {
        punchObj = createObject("Punch");
        moveObj = createObject("Move");
        linObj = createObject("Lin");
    });
    Tween::punchScale(punchObj, {{"amount", Vec3{0.5f, 0.5f, 0}},
                                 {"easeType", "exponential"},
                                 {"time", 1},
                                 {"delay", 0.5},
                                 {"loopType", "pingpong"}});
    Tween::moveTo(
        moveObj,
        {{"x", 10}, {"easeType", "exponential"}, {"time", 1}, {"delay", 0}, {"loopType", "none"}});
    Tween::moveTo(
        linObj,
        {{"x", 6}, {"easeType", "LINEAR"}, {"time", 2}, {"delay", 0}, {"loopType", "PingPong"}});
    auto sx = [](Obj o) { return o->localScale().x; };
    auto px = [](Obj o) { return o->position().x; };
    // The expected offset from scale 1: a sine of period 0.3 whose size starts at 0.5 and halves
    // with every tenth of p. At p = 0.1 it is 0.25 times sin(120 degrees), about 0.217, so the
    // scale there is about 1.217.
    auto punchAt = [](float p) {
        return 0.5f * std::pow(2.0f, -10 * p) * std::sin(2 * 3.14159265f * p / 0.3f);
    };

    // Move-to with an unknown easing name falls back to exponential ease-out.
    EXPECT_NEAR(sampleAt(world, moveObj, 0.25, px), 10 * (1 - std::pow(2.0, -2.5)), 0.05);
    // Still frame 15, so the linear move is 0.25 s into its 2 s: 6 * 0.125 = 0.75.
    EXPECT_NEAR(px(linObj), 0.75, 0.05);
    // The punch waits its delay, then wobbles on the punch curve.
    EXPECT_NEAR(sampleAt(world, punchObj, 0.6, sx), 1 + punchAt(0.1f), 0.02);
    // The 0.5 s delay is taken off before the curve is read, so 0.75 s gives p = 0.25, where the
    // wobble has swung below the resting scale.
    EXPECT_NEAR(sampleAt(world, punchObj, 0.75, sx), 1 + punchAt(0.25f), 0.02);
    EXPECT_NEAR(px(moveObj), 10 * (1 - std::pow(2.0, -7.5)), 0.05);
    EXPECT_NEAR(sampleAt(world, linObj, 1.5, px), 4.5, 0.05);
    EXPECT_NEAR(sampleAt(world, moveObj, 1.2, px), 10, 1e-4);
    // The punch's second run waits 0.5 s again, then runs backwards (p from 1 to 0).
    EXPECT_NEAR(sampleAt(world, punchObj, 1.75, sx), 1, 1e-4);
    // The first run ends at 1.5 s and the second delay at 2.0 s, so this is a quarter into the
    // backward run: p = 1 - 0.25 = 0.75.
    EXPECT_NEAR(sampleAt(world, punchObj, 2.25, sx), 1 + punchAt(0.75f), 0.02);
    // Ping-pong: the second leg runs from 6 back towards 0.
    EXPECT_NEAR(sampleAt(world, linObj, 3.0, px), 3, 0.05);
    // Everything stands still while the time scale is 0.
    Time::setTimeScale(0);
    double frozen = px(linObj);
    world.frames(30);
    EXPECT_EQ(px(linObj), frozen);
}

TEST(Tweens, RotateByTurnsWholeTurnsAndMoveAddNeedsADisplacement) {
    Obj spin, still;
    World world([&] {
        spin = createObject("Spin");
        still = createObject("Still");
        still->setPosition({1, 2, 0});
    });
    // The amount counts whole turns, not degrees: 360 turns in 500 s are 0.72 turns, or 259.2
    // degrees, a second. The 60 frames below make one second, so the angle read is about 259.2.
    Tween::rotateBy(
        spin,
        {{"z", 360}, {"easeType", "linear"}, {"loopType", "loop"}, {"delay", 0}, {"time", 500}});
    // Only a position is given and no displacement, so the object must stay at (1, 2, 0). The
    // tween still runs for its one second and is gone after the 120 frames played in all.
    Tween::moveAdd(still,
                   {{"position", Vec3{0, 0, 5}}, {"easeType", "easeInOutBack"}, {"time", 1}});
    world.frames(60);
    float z = spin->localEulerAngles().z;
    EXPECT_NEAR(std::fmod(259.2 * 60 / 60.0, 360.0), z, 0.5) << "0.72 turns a second";
    EXPECT_EQ(still->position(), (Vec3{1, 2, 0}));
    world.frames(60);
    EXPECT_FALSE(Tween::has(still)) << "a one-run tween ends";
}

TEST(Random, RangesFollowTheIntAndFloatRules) {
    World world([] {});
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "the int range excludes its top";
        // Five values are possible here, so in 2000 draws both ends turn up for all practical
        // purposes, and sawLow and sawHigh prove that each can be reached.
        int w = Random::between(-1, 3);
        ASSERT_GE(w, -1);
        ASSERT_LE(w, 3);
        sawLow |= w == -1;
        sawHigh |= w == 3;
        float f = Random::range(2.0f, 2.0f);
        ASSERT_EQ(f, 2.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh) << "a whole number from a to b includes both ends";
    // With both bounds equal the range that excludes its top would be empty; the call gives back
    // the bound itself.
    EXPECT_EQ(Random::range(5, 5), 5);
}

TEST(Transforms, ChildrenFollowTheirParentsAndMoveAlongTheirOwnAxes) {
    Obj parent, child;
    World world([&] {
        parent = createObject("P");
        child = createObject("C", parent);
    });
    parent->setPosition({1, 1, 0});
    parent->setLocalScale({2, 2, 1});
    child->setLocalPosition({1, 0, 0});
    // The parent's scale applies to the child's local place before the parent's position is added:
    // 1 * 2 + 1 = 3.
    EXPECT_EQ(child->position(), (Vec3{3, 1, 0}));
    child->setEulerAngles({0, 0, -90});
    // Moves the child from x = 3 to 3 - 5 = -2. The parent's scale of 2 does not stretch the step,
    // or it would end at -7.
    child->translate({0, -5, 0});  // own y points along world +x after this turn
    EXPECT_NEAR(child->position().x, -2, 1e-4);
    Obj flipped = createObject("F");
    flipped->setEulerAngles({0, 180, 0});
    flipped->translate({-3, 0, 0});
    EXPECT_NEAR(flipped->position().x, 3, 1e-4) << "turned about y, its own x points left";
    EXPECT_EQ(parent->child(0), child);
    // Asking for a child past the last gives an empty handle and not a fault.
    EXPECT_FALSE(parent->child(1));
}

namespace {
class Helper : public Script {};
// Reads a handle that nobody set, at its first contact.
class CarelessOnContact : public Script {
  public:
    Obj spare;
    Ref<Helper> helper;
    void onContact2D(Collider2D&) override { helper->setEnabled(false); }
};
}  // namespace

TEST(FatalFaults, AnEmptyHandleNamesTheScriptTheFieldAndTheObjectAndTheTraceEndsWhole) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("zv_fatal_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto tracePath = dir / "trace.jsonl";
    // The block runs in a child process that is expected to die, so nothing it holds in memory can
    // be checked afterwards, and the trace goes to a file that the parent reads. The child does
    // not leave the block normally and the stream's destructor does not run, so the last line is
    // whole on disk only if it was flushed before the end.
    EXPECT_DEATH(
        {
            std::ofstream trace(tracePath);
            engine::Engine engine{engine::Backend{}};
            engine.trace().setOutput(&trace);
            registerScene("Test", 0, [] {
                Obj wall = createObject("Wall");
                wall->addBoxCollider2D({1, 1});
                // Made under "Play" because the message must give the whole path to the object.
                // Dragon and Wall both stand at the origin, so the first physics step brings the
                // contact that uses the empty handle.
                Obj dragon = createObject("Dragon", createObject("Play"));
                dragon->addBoxCollider2D({1, 1});
                dragon->addScript<CarelessOnContact>();
            });
            engine.boot("Test");
            for (int i = 0; i < 3; ++i) engine.frame(1.0 / 60);
        },
        "CarelessOnContact.onContact2D on object 'Play' / 'Dragon' used an empty script handle "
        "to a Helper, the field at byte [0-9]+ of CarelessOnContact");
    std::ifstream in(tracePath);
    // The extra parentheses around the first argument keep this from being parsed as the
    // declaration of a function named text.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Must stop the test when it fails, because calling back() on an empty string is undefined.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "the last line is whole";
    EXPECT_NE(text.find("\"ev\":\"fatal\""), std::string::npos) << text;
    std::filesystem::remove_all(dir);
}
