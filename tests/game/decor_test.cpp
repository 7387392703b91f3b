// The decorations, the floating text and the frame-rate readout in a small world of
// their own: each decoration moves as its script describes, and stands still in a pause.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "combat/PlayField.h"
#include "decor/MoveTween.h"
#include "decor/MoveTweenForFlowerGears.h"
#include "decor/RotateContinueTween.h"
#include "decor/RotateTween.h"
#include "decor/Tutorial.h"
#include "decor/punchScaleTween.h"
#include "decor/tutorial_hand.h"
#include "engine/engine.h"
#include "hud/FPSDisplay.h"
#include "hud/FloatingText.h"
#include "platform/scenes.h"
#include "platform/time.h"

namespace zv {
namespace {

// Each test hands in a layout that creates its objects when the scene boots. The layouts capture
// the test's local variables by reference, so those are declared before the World and outlive it.
// After boot, time moves only through run(), in equal steps, which makes the moments checked
// repeatable.
struct World {
    engine::Engine engine;
    explicit World(std::function<void()> layout, std::uint64_t seed = 1)
        : engine(engine::Backend{}, engine::EngineOptions{seed}) {
        // The scene has to be registered before boot, which finds it by name.
        registerScene("Decor", 0, std::move(layout));
        engine.boot("Decor");
    }
    // Runs whole frames of 1/60 s until `seconds` more have passed.
    void run(double seconds) {
        // Rounding keeps a product that lands just under a whole number from losing a frame:
        // run(1.0 / 60) is one frame and run(2.9) is 174. Less than half a frame runs none.
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i)
            engine.frame(1.0 / 60);
    }
};

// An angle in [0, 360).
float wrapped(float degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360 : d;
}

TEST(Decor, PunchScaleWobblesXAndYAfterItsPauseAndComesBack) {
    Obj o;
    World w([&] {
        o = createObject("title");
        o->addScript<punchScaleTween>();
    });
    w.run(0.4);
    EXPECT_EQ(o->localScale(), (Vec3{1, 1, 1})) << "still in the first pause";
    float widest = 0;
    // One second is sampled frame by frame, because the peak of the wobble can fall between
    // coarser checks. The absolute value counts shrinking as well as growing.
    for (int i = 0; i < 60; ++i) {
        w.run(1.0 / 60);
        widest = std::max(widest, std::fabs(o->localScale().x - 1));
        EXPECT_EQ(o->localScale().x, o->localScale().y);
        EXPECT_EQ(o->localScale().z, 1);
    }
    EXPECT_GT(widest, 0.2f);
    EXPECT_LE(widest, 0.5f);
    w.run(0.3);
    EXPECT_NEAR(o->localScale().x, 1, 1e-4) << "at rest between runs";
}

TEST(Decor, TheHandSlidesToWhereItsDestinationWasAndBack) {
    Obj hand, stop;
    World w([&] {
        stop = createObject("destination");
        stop->setPosition({3, 0, 0});
        hand = createObject("hand");
        hand->addScript<tutorial_hand>().destination = stop;
    });
    w.run(0.1);
    // Moving the destination after the hand has started must not matter: the hand still arrives at
    // 3, not -7.
    stop->setPosition({-7, 0, 0});
    // This reaches 1.1 s, with the hand at its stop. It is still there at 1.4 s, and 0.8 s later,
    // at 2.2 s, it is back at 0.
    w.run(0.2 + 0.8);
    EXPECT_NEAR(hand->position().x, 3, 0.01);
    w.run(0.3);
    EXPECT_NEAR(hand->position().x, 3, 0.01) << "the pause before the way back";
    w.run(0.8);
    EXPECT_NEAR(hand->position().x, 0, 0.01);
}

TEST(Decor, MoveTweenLeavesItsObjectWhereItStands) {
    Obj o;
    World w([&] {
        o = createObject("still");
        o->setPosition({1, 2, 3});
        o->addScript<MoveTween>();
    });
    for (int i = 0; i < 8; ++i) {
        w.run(0.25);
        EXPECT_EQ(o->position(), (Vec3{1, 2, 3}));
    }
}

TEST(Decor, FlowerGearsGlideAtAnEvenPaceToTheirXAndBack) {
    Obj o;
    World w([&] {
        o = createObject("gear");
        o->setPosition({-1.4f, 1, 0});
        o->addScript<MoveTweenForFlowerGears>();
    });
    // At one unit a second the gear goes from -1.4 to -0.4, then to 0.6, where it turns and is at
    // -0.4 again after 3 s. The tolerance of 0.02 is just over one frame's travel, 1/60.
    w.run(1);
    EXPECT_NEAR(o->position().x, -0.4f, 0.02);
    w.run(1);
    EXPECT_NEAR(o->position().x, 0.6f, 0.02);
    w.run(1);
    EXPECT_NEAR(o->position().x, -0.4f, 0.02);
    EXPECT_EQ(o->position().y, 1);
}

TEST(Decor, SpinnersTurnAtAFixedRateAfterAPauseOfNoneOneOrTwoSeconds) {
    // Two spinners that always shared one pause could give only three pairs, (0,0), (1,1) and
    // (2,2), so a fourth shows that the draws differ.
    std::set<std::pair<int, int>> pairs;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        Obj a, b;
        World w(
            [&] {
                a = createObject("ornament");
                a->addScript<RotateTween>();
                b = createObject("gear");
                b->addScript<RotateContinueTween>();
            },
            seed);
        w.run(1.0 / 60);
        const float delayA = a->getScript<RotateTween>()->delayy;
        const float delayB = b->getScript<RotateContinueTween>()->delayy;
        EXPECT_TRUE(delayA == 0 || delayA == 1 || delayA == 2) << delayA;
        EXPECT_TRUE(delayB == 0 || delayB == 1 || delayB == 2) << delayB;
        pairs.insert({static_cast<int>(delayA), static_cast<int>(delayB)});

        // The check after this shifts by 5 before wrapping and back afterwards, so an angle just
        // below zero stays close to it: 359 becomes 364, wraps to 4 and ends as -1.
        w.run(delayA);
        // A frame of turning is 4.32 degrees.
        EXPECT_NEAR(wrapped(a->localEulerAngles().z + 5) - 5, 0, 5) << "still in its pause";
        w.run(1);
        // Sixty frames of 4.32 degrees make 259.2, so a tolerance of 5 allows for one frame too
        // many or too few, but not two.
        EXPECT_NEAR(wrapped(a->localEulerAngles().z), 259.2f, 5) << "0.72 turns a second";
    }
    EXPECT_GT(pairs.size(), 3u) << "the two pauses are drawn independently";
}

TEST(Decor, APauseFreezesEveryDecoration) {
    Obj spinner, gear;
    World w([&] {
        spinner = createObject("ornament");
        spinner->addScript<RotateTween>();
        gear = createObject("gear");
        gear->addScript<MoveTweenForFlowerGears>();
    });
    // The spinner's pause is at most 2 s, so by now it is turning whatever was drawn, and standing
    // still later can only come from the time scale.
    w.run(2.5);
    const float angle = spinner->localEulerAngles().z;
    const float x = gear->position().x;
    Time::setTimeScale(0);
    w.run(2);
    EXPECT_EQ(spinner->localEulerAngles().z, angle);
    EXPECT_EQ(gear->position().x, x);
    Time::setTimeScale(1);
    w.run(0.5);
    EXPECT_NE(gear->position().x, x) << "and it carries on";
}

TEST(Decor, TheTutorialShowsOneHintThenTheOther) {
    Obj first, second;
    Tutorial* tutorial = nullptr;
    World w([&] {
        first = createObject("tutorialobj");
        second = createObject("titltingobj");
        first->setActive(false);
        second->setActive(false);
        tutorial = &createObject("Tutorial")->addScript<Tutorial>();
        tutorial->tutorialobj = first;
        tutorial->titltingobj = second;
    });
    w.run(0.5);
    EXPECT_FALSE(first->activeSelf()) << "nothing starts it by itself";
    // The routine runs up to its first wait inside this call, so the first hint shows before
    // another frame passes.
    tutorial->startRoutine(tutorial->tutorialControl());
    EXPECT_TRUE(first->activeSelf());
    w.run(2.9);
    EXPECT_TRUE(first->activeSelf());
    // From the start of the routine, the first hint is gone by 3.1 s, neither shows at that point,
    // the second is up at 4.1 s and gone by 7.1 s.
    w.run(0.2);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    w.run(1);
    EXPECT_TRUE(second->activeSelf());
    w.run(3);
    EXPECT_FALSE(second->activeSelf());
}

TEST(FloatingText, DriftsByWholeFieldUnitsFromMinusThreeToTwoAndGoes) {
    std::set<int> sideways;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Obj o;
        World w(
            [&] {
                o = createObject("plusOne");
                o->setPosition({1, 1, 0});
                o->addScript<FloatingText>();
            },
            seed);
        // 59 frames stop just short of the one-second drift, while the object still exists to be
        // measured. Two more take it past the end, and the handle then tests false.
        w.run(59.0 / 60);
        ASSERT_TRUE(o);
        const float dx = (o->position().x - 1) / kFieldUnit;
        EXPECT_NEAR(dx, std::round(dx), 0.05);
        sideways.insert(static_cast<int>(std::round(dx)));
        w.run(2.0 / 60);
        EXPECT_FALSE(o) << "removed as its drift ends";
    }
    // Equality of the sets asks for both things: no drift outside -3 to 2, and each of the six
    // values seen at least once in the 40 seeds.
    EXPECT_EQ(sideways, (std::set<int>{-3, -2, -1, 0, 1, 2}));
}

TEST(FPSDisplay, ShowsTheSmoothedScaledFrameRate) {
    FPSDisplay* fps = nullptr;
    World w([&] { fps = &createObject("FPSDisplay")->addScript<FPSDisplay>(); });
    w.run(0.2);
    EXPECT_NE(fps->readout(), " (60 fps)") << "still settling after a dozen frames";
    w.run(3);
    EXPECT_EQ(fps->readout(), " (60 fps)");
    // The readout follows scaled time: at half speed a frame lasts 1/120 s, which reads as 120
    // fps.
    Time::setTimeScale(0.5f);
    w.run(3);
    EXPECT_EQ(fps->readout(), " (120 fps)");
    // With no scaled time passing, the frame time sinks towards zero and its rate has no finite
    // value. The long run gives the smoothing time to get there.
    Time::setTimeScale(0);
    w.run(60);
    EXPECT_EQ(fps->readout(), " (\u221E fps)");
    // The time scale is static rather than part of this World, so it is put back for whatever runs
    // next in the process.
    Time::setTimeScale(1);
}

}  // namespace
}  // namespace zv
