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

// Builds small scenes in a real engine, steps them a fixed sixtieth of a second at a time and
// checks what the scripts noted down. World registers the layout as a scene and boots it; after
// that time passes only through frames, and frame n ends up at n/60 s while the time scale is 1.
// Probe scripts record frame numbers, counts or call names, and the tests keep pointers or handles
// to them from inside the layout. Many expected values are exact frame numbers, so a change to the
// order of work within a frame shows up here.
struct World {
    engine::Engine engine{engine::Backend{}};
    double step = 1.0 / 60;
    explicit World(std::function<void()> layout) {
        registerScene("Test", 0, std::move(layout));
        engine.boot("Test");
    }
    // Each call advances the clock by the same step, so frames(30) is half a second of unscaled
    // time.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(step);
    }
};

// Records when a routine's steps run.
class Waiter : public Script {
  public:
    double seconds = 1.0;
    std::vector<int> stepFrames;
    bool startInStart = true;
    void start() override {
        if (startInStart) startRoutine(Run());
    }
    // Leaves three entries in stepFrames: the frame it started in, the one the wait ended in and
    // the one after that. Fewer entries mean that the routine is still waiting or was ended.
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
    int firstUpdateFrame = -1, startFrame = -1;
    void awake() override { awakes++; }
    void onEnable() override { enables++; }
    void start() override {
        starts++;
        startFrame = Time::frameCount();
        // Checked inside start itself, because the counts alone could not tell afterwards which of
        // the two calls came first.
        EXPECT_EQ(updates, 0) << "start must come before the first update";
    }
    void update() override {
        if (updates++ == 0) firstUpdateFrame = Time::frameCount();
    }
};

}  // namespace

TEST(Routines, WaitsResumeAtTheFirstFrameAtOrAfterTheirTime) {
    struct Case {
        double seconds;
        int resumeFrame;  // started in frame 1 at t = 1/60
    } cases[] = {{1.0, 61}, {0.5, 31}, {0.0, 2}, {-1.0, 2}, {0.001, 2}, {1.0 / 60, 2}};
    for (auto c : cases) {
        Waiter* w = nullptr;
        World world([&] { w = &createObject("W")->addScript<Waiter>(); });
        // Setting the length after boot is early enough, since start, which begins the routine,
        // runs only in the first frame.
        w->seconds = c.seconds;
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
    // This frame runs start, so the wait begins at 1/60 s and is due at 61/60 s of scaled time.
    world.frames(1);
    Time::setTimeScale(0);
    world.frames(120);
    EXPECT_EQ(w->stepFrames.size(), 1u);
    Time::setTimeScale(2);
    // At double speed a frame adds 2/60 s. After 29 frames the clock is at 59/60 s, just short;
    // the 30th brings it to 61/60 s and ends the wait.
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
        world.frames(10);
        // Both ways come ten frames into a wait of one second, so the routine is suspended when
        // its owner goes.
        if (destroyIt)
            destroy(o);
        else
            o->setActive(false);
        world.frames(100);
        // The script pointer is read only while the object still exists. After a destroy the
        // handle is the thing to ask, as it turns false.
        if (!destroyIt) {
            EXPECT_EQ(w->stepFrames.size(), 1u);
            o->setActive(true);  // reactivating does not revive the routine
            world.frames(100);
            EXPECT_EQ(w->stepFrames.size(), 1u);
        } else {
            EXPECT_FALSE(o);
        }
    }
}

namespace {
class SelfStopper : public Script {
  public:
    int steps = 0;
    bool afterStop = false;
    void start() override {
        // Loop is the bystander: its count shows whether stopping reaches a routine other than the
        // one that asks for it.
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
        // The routine that is running is among those stopped, so its state has to stay alive until
        // this step reaches its next co_await.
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
    // Loop adds one a frame and is stopped after about seven, so a count of 1000 or more can only
    // come from the last line of Stopper.
    EXPECT_LT(s->steps, 1000);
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
        // The script was added while its object was still active, yet awake must not have run.
        // Within a scene's layout awake is therefore held back until the layout is finished.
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
    // Outside a layout awake runs inside setActive, with no frame in between, while start is left
    // for the next frame.
    EXPECT_EQ(late->awakes, 1);
    world.frames(3);
    lateObj->setActive(false);
    lateObj->setActive(true);
    world.frames(3);
    EXPECT_EQ(late->starts, 1);
    // Five frames had run before the activation, so start falls in the sixth. Switching off and on
    // again adds a second onEnable but no second start.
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
        // A run of updates is logged once, which keeps the list short while the order of start,
        // updates and contacts can still be read from it.
        if (calls.empty() || calls.back() != "update") calls.push_back("update");
    }
    void onContact2D(Collider2D&) override { calls.push_back("contact"); }
};

// Wakes the object under test in one of the ways a game does.
class Waker : public Script {
  public:
    std::function<void(Waker&)> onUpdate, onContact;
    void update() override {
        if (onUpdate) onUpdate(*this);
    }
    void onContact2D(Collider2D&) override {
        if (onContact) onContact(*this);
    }
    // The handle is taken by value and lives in the routine, but wokenIn is a bare pointer, so the
    // number it points to must outlive the routine.
    Routine activateNextFrame(Obj subject, int* wokenIn) {
        co_await nextFrame();
        subject->setActive(true);
        *wokenIn = Time::frameCount();
    }
};

// An object with a collider on the hazard at the origin, so its first fixed step has a
// contact waiting for it.
Obj makeSubject(std::string name, LifeLog*& log, bool active) {
    Obj o = createObject(std::move(name));
    o->addBoxCollider2D({1, 1});
    log = &o->addScript<LifeLog>();
    // The state is set last, so an inactive subject already has its collider and script when
    // something wakes it.
    o->setActive(active);
    return o;
}
}  // namespace

TEST(Lifecycle, StartComesFirstWhateverWokeTheScript) {
    enum class How { CreatedInUpdate, ButtonPress, Routine, ContactCallback, SceneLoad };
    struct Case {
        const char* name;
        How how;
        // In the routine case this is the frame the routine is started in, and the subject wakes
        // one frame later. The checks therefore use wokenIn, which is noted at the moment of
        // waking.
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
        // A frame lasts about 0.0167 s. At 0.02 some frames pass without a fixed step, and at
        // 0.005 each has three or four, so a contact can fall due at different points around the
        // start.
        for (double fixedStep : {0.02, 0.005}) {  // one step in some frames, several in each
            SCOPED_TRACE(std::string(c.name) + ", fixed step " + std::to_string(fixedStep));
            engine::Engine engine{engine::Backend{}, {.seed = 1, .fixedStep = fixedStep}};
            LifeLog* log = nullptr;
            Obj subject;
            int wokenIn = -1;
            registerScene("Next", 1, [&] {
                subject = makeSubject("Subject", log, true);
                wokenIn = Time::frameCount();
            });
            registerScene("Test", 0, [&] {
                Obj hazard = createObject("Hazard");
                hazard->addBoxCollider2D({1, 1});
                // The hazard has to outlast the load of "Next", or the subject built there would
                // have nothing to touch.
                dontDestroyOnLoad(hazard);
                Obj canvas = createObject("Canvas");
                canvas->addRect().sizeDelta = {1920, 1080};
                Obj button = createObject("Button", canvas);
                button->addRect().sizeDelta = {200, 100};
                button->addImage();
                button->addButton().onClick = [&] {
                    subject->setActive(true);
                    wokenIn = Time::frameCount();
                };
                // In the other two cases the subject does not exist yet; the update or the second
                // scene creates it already active.
                if (c.how != How::CreatedInUpdate && c.how != How::SceneLoad)
                    subject = makeSubject("Subject", log, false);
                Waker& waker = createObject("Waker")->addScript<Waker>();
                waker.onUpdate = [&](Waker& self) {
                    if (Time::frameCount() != c.wakeFrame) return;
                    if (c.how == How::CreatedInUpdate) {
                        subject = makeSubject("Subject", log, true);
                        wokenIn = Time::frameCount();
                    } else if (c.how == How::Routine) {
                        self.startRoutine(self.activateNextFrame(subject, &wokenIn));
                    } else if (c.how == How::SceneLoad) {
                        SceneManager::loadScene("Next");
                    }
                };
                if (c.how == How::ContactCallback) {
                    Obj toucher = createObject("Toucher");
                    toucher->addBoxCollider2D({1, 1});
                    // The toucher overlaps the hazard from the beginning, so its first contact
                    // needs no help from the subject.
                    toucher->addScript<Waker>().onContact = [&](Waker&) {
                        // The subject lies on the toucher too and causes another contact once
                        // awake. Without this return that contact could overwrite wokenIn with a
                        // later frame.
                        if (subject->activeSelf()) return;
                        subject->setActive(true);
                        wokenIn = Time::frameCount();
                    };
                }
            });
            engine.boot("Test");
            for (int f = 1; f <= 8; ++f) {
                // The press is handed in before the frame, and its click has to run within the
                // frame for wokenIn to match the frame of the start.
                if (c.how == How::ButtonPress && f == c.wakeFrame) {
                    engine.input().pointerDown({960, 540});
                    engine.input().pointerUp({960, 540});
                }
                engine.frame(1.0 / 60);
            }
            ASSERT_NE(log, nullptr);
            ASSERT_FALSE(log->calls.empty());
            EXPECT_EQ(log->calls.front(), "start");
            EXPECT_EQ(std::count(log->calls.begin(), log->calls.end(), "start"), 1);
            // Being first in the log is not enough: a contact that was dropped for coming before
            // the start would pass that check, so its arrival is asked for as well.
            EXPECT_NE(std::find(log->calls.begin(), log->calls.end(), "contact"), log->calls.end())
                << "the waiting contact still arrives, after the start";
            EXPECT_EQ(log->startFrame, wokenIn) << "started before the frame it woke in is drawn";
        }
    }
}

TEST(Destruction, TakesEffectAfterTheFrameAndDelayedDestructionWaits) {
    struct Killer : Script {
        Obj victim;
        bool readAfter = false;
        void update() override {
            if (Time::frameCount() == 2) {
                destroy(victim);
                // Read in the same update as the destroy: the handle still works and the name can
                // be read, but the object already reports that it is destroyed.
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
    // Asked for before the first frame, at time 0, so the half second is up at frame 30. The
    // object is still there after 2 + 27 = 29 frames.
    destroy(later, 0.5f);
    world.frames(2);
    EXPECT_TRUE(k->readAfter);
    EXPECT_FALSE(k->victim);
    // The search includes inactive objects, so a child that was merely switched off would still be
    // found.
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
    // Searching by type follows the same rule as searching by name: the script of an inactive
    // object does not count.
    EXPECT_EQ(findObjectOfType<Counter>(), nullptr);
    EXPECT_FALSE(findObject("Nested")) << "active itself, but under an inactive parent";
    a->setActive(true);
    EXPECT_EQ(findObject("Thing"), a);
    EXPECT_NE(findObjectOfType<Counter>(), nullptr);
    // This look-up passes over the activity of the object and its parents alike, so it finds what
    // findObject could not.
    EXPECT_EQ(findObjectIncludingInactive("Nested"), b);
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
    // The number is the one given to registerScene. The call only queues the load: the second
    // scene is not built until the next frame runs.
    auto op = SceneManager::loadSceneAsync(1);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(secondBuilt, 0);
    engine.frame(1.0 / 60);
    EXPECT_TRUE(op->isDone()) << "done after one frame";
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_TRUE(keeper);
    // Only the parent was marked to survive, and its child stays with it.
    EXPECT_TRUE(findObject("KeeperChild"));
    EXPECT_FALSE(goner);
    EXPECT_TRUE(findObject("Fresh"));
    EXPECT_EQ(SceneManager::activeSceneName(), "Second");
    SceneManager::loadSceneAsync("First", LoadMode::Additive);
    engine.frame(1.0 / 60);
    engine.frame(1.0 / 60);
    EXPECT_TRUE(findObject("Fresh")) << "an additive load keeps what is there";
    // The first scene's layout runs a second time here, so goner is set to a new object and a
    // second Keeper joins the one that survived.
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
        // The circle reaches left to 0.8 - 0.4 = 0.4 and the box of A right to 0.5, so they
        // overlap by 0.1.
        ob->setPosition({0.8f, 0, 0});
        ob->addCircleCollider2D(0.4f);
        b = &ob->addScript<ContactLog>();
        oc = createObject("C");
        oc->setPosition({5, 0, 0});
        oc->addBoxCollider2D({1, 1});
        c = &oc->addScript<ContactLog>();
    });
    world.frames(10);
    // The overlap lasts through all ten frames but is reported once to each side.
    EXPECT_EQ(a->touched, std::vector<std::string>{"B"});
    EXPECT_EQ(b->touched, std::vector<std::string>{"A"});
    EXPECT_TRUE(c->touched.empty());
    ob->setPosition({3, 0, 0});
    // The frames between the two moves let the physics notice the separation; the return then
    // counts as a new overlap.
    world.frames(3);
    ob->setPosition({0.8f, 0, 0});
    world.frames(3);
    EXPECT_EQ(a->touched.size(), 2u) << "a new overlap after a separation";
    // The box of C now covers 0 to 1 in both directions and so overlaps A and B. It is disabled
    // before the next frame, so the overlap is never seen while it is enabled.
    oc->setPosition({0.5f, 0.5f, 0});
    oc->collider2D()->setEnabled(false);
    world.frames(3);
    EXPECT_TRUE(c->touched.empty()) << "disabled colliders take no part";
    oc->collider2D()->setEnabled(true);
    world.frames(3);
    // Enabling a collider that already overlaps others counts as a new contact with each of them,
    // though nothing has moved.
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
        // B has a collider of each kind while A has only the 3D one, so a mix-up of the two
        // channels would raise hits2.
        b->addBoxCollider2D({1, 1});
    });
    world.frames(3);
    EXPECT_EQ(l->hits3, 1);
    EXPECT_EQ(l->hits2, 0);
}

namespace {
// Runs the world up to the frame nearest to t and then reads the object. Time never goes back: if
// that frame has passed, the value read is the present one, so samples in one world must be taken
// in rising order of t.
double sampleAt(World& world, Obj o, double t, const std::function<float(Obj)>& read) {
    // Rounding rather than cutting off keeps a product just under a whole number from losing a
    // frame.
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
    // The delay belongs to every run: the first lasts from 0.5 to 1.5 s, and the second waits
    // until 2.0 and ends at 3.0.
    Tween::punchScale(punchObj, {{"amount", Vec3{0.5f, 0.5f, 0}},
                                 {"easeType", "exponential"},
                                 {"time", 1},
                                 {"delay", 0.5},
                                 {"loopType", "pingpong"}});
    Tween::moveTo(
        moveObj,
        {{"x", 10}, {"easeType", "exponential"}, {"time", 1}, {"delay", 0}, {"loopType", "none"}});
    // The odd capitals are deliberate input: names of easings and loop types are matched whatever
    // their case.
    Tween::moveTo(
        linObj,
        {{"x", 6}, {"easeType", "LINEAR"}, {"time", 2}, {"delay", 0}, {"loopType", "PingPong"}});
    auto sx = [](Obj o) { return o->localScale().x; };
    auto px = [](Obj o) { return o->position().x; };
    // A sine with a period of 0.3 that fades as 2 to the power -10p. At p = 0.1 it gives 0.5 * 0.5
    // * 0.866, about 0.217, and at p = 0.25 about -0.077, so the scale goes above 1 and then below
    // it.
    auto punchAt = [](float p) {
        return 0.5f * std::pow(2.0f, -10 * p) * std::sin(2 * 3.14159265f * p / 0.3f);
    };

    // Move-to with an unknown easing name falls back to exponential ease-out.
    EXPECT_NEAR(sampleAt(world, moveObj, 0.25, px), 10 * (1 - std::pow(2.0, -2.5)), 0.05);
    // Read in the same frame as the line before, at 0.25 s: 6 * 0.25 / 2 = 0.75.
    EXPECT_NEAR(px(linObj), 0.75, 0.05);
    // The punch waits its delay, then wobbles on the punch curve.
    EXPECT_NEAR(sampleAt(world, punchObj, 0.6, sx), 1 + punchAt(0.1f), 0.02);
    EXPECT_NEAR(sampleAt(world, punchObj, 0.75, sx), 1 + punchAt(0.25f), 0.02);
    EXPECT_NEAR(px(moveObj), 10 * (1 - std::pow(2.0, -7.5)), 0.05);
    EXPECT_NEAR(sampleAt(world, linObj, 1.5, px), 4.5, 0.05);
    // The run has been over for 0.2 s and the object has to stay on its target, hence the much
    // tighter tolerance.
    EXPECT_NEAR(sampleAt(world, moveObj, 1.2, px), 10, 1e-4);
    // The punch's second run waits 0.5 s again, then runs backwards (p from 1 to 0).
    EXPECT_NEAR(sampleAt(world, punchObj, 1.75, sx), 1, 1e-4);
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
    // The amount counts whole turns, not degrees: 360 turns in 500 s are 0.72 turns or 259.2
    // degrees a second.
    Tween::rotateBy(
        spin,
        {{"z", 360}, {"easeType", "linear"}, {"loopType", "loop"}, {"delay", 0}, {"time", 500}});
    // The vector is passed as "position", which this tween does not take as a displacement, so the
    // object stays where it is while the tween runs its time.
    Tween::moveAdd(still,
                   {{"position", Vec3{0, 0, 5}}, {"easeType", "easeInOutBack"}, {"time", 1}});
    world.frames(60);
    float z = spin->localEulerAngles().z;
    EXPECT_NEAR(std::fmod(259.2 * 60 / 60.0, 360.0), z, 0.5) << "0.72 turns a second";
    EXPECT_EQ(still->position(), (Vec3{1, 2, 0}));
    // By now two seconds have passed for a tween of one second, so it must have been removed even
    // though it moved nothing.
    world.frames(60);
    EXPECT_FALSE(Tween::has(still)) << "a one-run tween ends";
}

TEST(Random, RangesFollowTheIntAndFloatRules) {
    World world([] {});
    bool sawLow = false, sawHigh = false;
    // There are five values from -1 to 3, so with even draws the chance that 2000 of them miss one
    // end is practically nil.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "the int range excludes its top";
        int w = Random::between(-1, 3);
        ASSERT_GE(w, -1);
        ASSERT_LE(w, 3);
        sawLow |= w == -1;
        sawHigh |= w == 3;
        float f = Random::range(2.0f, 2.0f);
        ASSERT_EQ(f, 2.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh) << "a whole number from a to b includes both ends";
    // An int range with nothing in it gives back its lower end, so callers may pass equal bounds.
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
    // The parent's scale stretches the child's local offset: 1 + 2 * 1 = 3.
    EXPECT_EQ(child->position(), (Vec3{3, 1, 0}));
    child->setEulerAngles({0, 0, -90});
    // The step is turned by the child's rotation but not stretched by the parent's scale: 3 - 5 =
    // -2, where a scaled step would have ended at -7.
    child->translate({0, -5, 0});  // own y points along world +x after this turn
    EXPECT_NEAR(child->position().x, -2, 1e-4);
    Obj flipped = createObject("F");
    flipped->setEulerAngles({0, 180, 0});
    flipped->translate({-3, 0, 0});
    EXPECT_NEAR(flipped->position().x, 3, 1e-4) << "turned about y, its own x points left";
    EXPECT_EQ(parent->child(0), child);
    // An index past the last child gives an empty handle instead of a fault.
    EXPECT_FALSE(parent->child(1));
}

namespace {
class Helper : public Script {};
// Reads a handle that nobody set, at its first contact.
class CarelessOnContact : public Script {
  public:
    Obj spare;
    Ref<Helper> helper;
    // Using the empty handle must end the process with a message that names this callback, the
    // field and the object.
    void onContact2D(Collider2D&) override { helper->setEnabled(false); }
};
}  // namespace

TEST(FatalFaults, AnEmptyHandleNamesTheScriptTheFieldAndTheObjectAndTheTraceEndsWhole) {
    // The process number in the folder name keeps test runs going on at the same time out of each
    // other's files.
    auto dir = std::filesystem::temp_directory_path() / ("zv_fatal_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto tracePath = dir / "trace.jsonl";
    // The block runs in a child process, so the test can learn what was traced only from the file.
    // The child dies without running the stream's destructor, so the last line reaches the disk
    // only if it is flushed on the way down. The message is matched as a pattern, which leaves the
    // field's byte offset open.
    EXPECT_DEATH(
        {
            std::ofstream trace(tracePath);
            engine::Engine engine{engine::Backend{}};
            engine.trace().setOutput(&trace);
            registerScene("Test", 0, [] {
                Obj wall = createObject("Wall");
                wall->addBoxCollider2D({1, 1});
                // The parent is there so that the message has to give the object's whole path and
                // not just its own name.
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
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    // A line cut short by the abort would lack its line break, and whatever reads the trace line
    // by line would stumble over it.
    EXPECT_EQ(text.back(), '\n') << "the last line is whole";
    EXPECT_NE(text.find("\"ev\":\"fatal\""), std::string::npos) << text;
    std::filesystem::remove_all(dir);
}
