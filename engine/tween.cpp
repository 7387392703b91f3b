// The tweening package. A tween's progress runs 0..1 over "time" seconds of scaled
// time, after "delay" (waited again before every run of a loop).

#include "engine/tween.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/access.h"
#include "engine/engine.h"
#include "engine/rng.h"

namespace zv::engine {

using Loop = TweenLoop;

namespace {

// Calls in the Tween namespace turn a loose parameter list into a TweenState held by the current
// engine's Tweens, and step() then advances the running ones and writes the result to their
// targets. The start value is recorded once, by begin(), when the first delay has passed; apply()
// works from that value and the progress rather than adding small changes frame after frame.
// Tweens that finish or lose their target are marked done during a step and removed at its end.
constexpr double kPi = 3.14159265358979323846;

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The same words, whatever their case (without making a lower-case copy).
bool sameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Without the test for the end, the curve would stop at 1 - 2^-10, about 0.999, just short of the
// target. It rises fast: p = 0.1 already gives 0.5.
float easeOutExpo(float p) {
    return p >= 1 ? 1 : 1 - std::pow(2.0f, -10 * p);
}

}  // namespace

// Maps progress to the share of the way covered. The name is matched in any case, and the "back"
// curves leave the 0..1 range on purpose, so callers must not assume a clamped result.
float ease(std::string_view name, float p) {
    std::string n = lower(name);
    constexpr float s = 1.70158f;
    if (n == "linear") return p;
    if (n == "easeinquad") return p * p;
    if (n == "easeoutquad") return -p * (p - 2);
    // The two halves meet at p = 0.5, where both formulas give 0.5.
    if (n == "easeinoutquad") return p < 0.5f ? 2 * p * p : -1 + (4 - 2 * p) * p;
    // The guard makes the start exactly 0, as the formula alone would give 2^-10 there.
    if (n == "easeinexpo") return p <= 0 ? 0 : std::pow(2.0f, 10 * (p - 1));
    if (n == "easeinoutsine") return -0.5f * (std::cos(float(kPi) * p) - 1);
    if (n == "easeinback") return p * p * ((s + 1) * p - s);
    // Overshoots and comes back: p = 0.5 gives q = -0.5 and a result of about 1.088.
    if (n == "easeoutback") {
        float q = p - 1;
        return q * q * ((s + 1) * q + s) + 1;
    }
    // Dips below 0 in the first half and passes 1 in the second; p = 0.25 gives about -0.1.
    if (n == "easeinoutback") {
        float s2 = s * 1.525f, q = p * 2;
        if (q < 1) return 0.5f * (q * q * ((s2 + 1) * q - s2));
        q -= 2;
        return 0.5f * (q * q * ((s2 + 1) * q + s2) + 2);
    }
    // Anything else, "exponential" included, is the package's default curve.
    return easeOutExpo(p);
}

// A decaying sine with a period of 0.3 of the run. It is exactly 0 at both ends, so a punched
// value returns to where it began. With amplitude 0.2 the sine first peaks at p = 0.075, giving
// about 0.2 * 0.595 = 0.119.
float punch(float amplitude, float p) {
    if (p <= 0 || p >= 1 || amplitude == 0) return 0;
    return amplitude * std::pow(2.0f, -10 * p) * std::sin(2 * float(kPi) * p / 0.3f);
}

namespace {

// The first entry with a matching name wins. The pointer leads into the caller's list, so it must
// not be kept once that list changes.
const TweenValue* find(const TweenParams& params, std::string_view name) {
    for (auto& [k, v] : params)
        if (sameWord(k, name)) return &v;
    return nullptr;
}

// A value of the wrong type counts as absent and gives the fallback.
double number(const TweenParams& params, std::string_view name, double fallback) {
    const TweenValue* v = find(params, name);
    return v && v->isNumber() ? v->number() : fallback;
}

// Reads the parameters common to the kinds and queues the tween. The returned reference lets a
// caller adjust the state before the next step.
TweenState& add(Tweens& tweens, Obj target, TweenKind kind, const TweenParams& params) {
    auto t = std::make_unique<TweenState>();
    t->target = target;
    t->kind = kind;
    // Negative times and delays become 0; a time of 0 makes step() finish a run at once.
    t->time = std::max(0.0, number(params, "time", 1));
    t->delay = std::max(0.0, number(params, "delay", 0));
    if (const TweenValue* e = find(params, "easeType"); e && e->isText()) t->ease = e->text();
    if (const TweenValue* l = find(params, "loopType"); l && l->isText()) {
        std::string n = lower(l->text());
        // An unknown loop name plays the tween once.
        t->loop = n == "loop" ? Loop::Restart : n == "pingpong" ? Loop::PingPong : Loop::None;
    }
    // Per-axis values: a vector under "amount", or "x", "y", "z" alone.
    if (const TweenValue* a = find(params, "amount"); a && a->isVector()) {
        // A vector leaves all three axis flags at their default of true, zero components included.
        t->amount = a->vector();
    } else {
        bool any = false;
        const char* names[3] = {"x", "y", "z"};
        float* slots[3] = {&t->amount.x, &t->amount.y, &t->amount.z};
        for (int i = 0; i < 3; ++i) {
            // An axis that is not named stays unflagged, which MoveTo needs to tell "leave x
            // alone" from "go to x = 0".
            const TweenValue* v = find(params, names[i]);
            t->axis[i] = v && v->isNumber();
            if (t->axis[i]) {
                *slots[i] = static_cast<float>(v->number());
                any = true;
            }
        }
        if (!any) t->axis[0] = t->axis[1] = t->axis[2] = false;
    }
    return tweens.add(std::move(t));
}

// Records the property that apply() will write for the same kind, so the two switches must agree:
// local scale, world position or local angles.
void begin(TweenState& t, GameObject& g) {
    switch (t.kind) {
        case TweenKind::PunchScale:
            t.from = g.localScale();
            break;
        case TweenKind::MoveTo:
        case TweenKind::MoveAdd:
        case TweenKind::Shake:
            t.from = g.position();
            break;
        case TweenKind::MoveBy:
            t.from = g.position();
            break;
        case TweenKind::RotateBy:
            t.from = g.localEulerAngles();
            break;
    }
}

float axisOf(Vec3 v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

void apply(Rng& rng, TweenState& t, GameObject& g, float p) {
    switch (t.kind) {
        case TweenKind::PunchScale:
            g.setLocalScale({t.from.x + punch(t.amount.x, p), t.from.y + punch(t.amount.y, p),
                             t.from.z + punch(t.amount.z, p)});
            break;
        case TweenKind::MoveTo: {
            float e = ease(t.ease, p);
            // Unflagged axes are read from the present position, so something else may move the
            // object along them meanwhile.
            Vec3 pos = g.position();
            float out[3] = {pos.x, pos.y, pos.z};
            for (int i = 0; i < 3; ++i)
                if (t.axis[i])
                    out[i] = axisOf(t.from, i) + (axisOf(t.amount, i) - axisOf(t.from, i)) * e;
            g.setPosition({out[0], out[1], out[2]});
            break;
        }
        case TweenKind::MoveAdd: {
            float e = ease(t.ease, p);
            Vec3 d{t.axis[0] ? t.amount.x : 0, t.axis[1] ? t.amount.y : 0,
                   t.axis[2] ? t.amount.z : 0};
            g.setPosition(t.from + d * e);
            break;
        }
        case TweenKind::MoveBy: {
            float e = ease(t.ease, p);
            Vec3 d{t.axis[0] ? t.amount.x : 0, t.axis[1] ? t.amount.y : 0,
                   t.axis[2] ? t.amount.z : 0};
            // The displacement is in the object's own axes and is turned by its present rotation
            // each time, so turning the object during the tween bends its path.
            g.setPosition(t.from + g.rotation().rotate(d) * e);
            break;
        }
        case TweenKind::RotateBy: {
            float e = ease(t.ease, p);
            Vec3 d{t.axis[0] ? t.amount.x : 0, t.axis[1] ? t.amount.y : 0,
                   t.axis[2] ? t.amount.z : 0};
            // Amounts are in full turns: 0.25 on z ends 90 degrees from the start.
            g.setLocalEulerAngles(t.from + d * (360.0f * e));
            break;
        }
        case TweenKind::Shake: {
            // The last step puts the object back exactly where the shaking began.
            if (p >= 1) {
                g.setPosition(t.from);
                break;
            }
            // A fresh random offset from the start position, not from the last one, so the shake
            // cannot drift away.
            Vec3 r = rng.insideUnitSphere();
            g.setPosition(t.from + Vec3{r.x * t.amount.x, r.y * t.amount.y, r.z * t.amount.z});
            break;
        }
    }
}

}  // namespace

// The states live on the heap, so references to them survive the growth of the vector.
TweenState& Tweens::add(std::unique_ptr<TweenState> tween) {
    tweens.push_back(std::move(tween));
    return *tweens.back();
}

// A paused tween still counts.
bool Tweens::has(Obj target) const {
    for (auto& t : tweens)
        if (t->target == target && !t->done) return true;
    return false;
}

// Touches the tweens present now; one added later starts out running.
void Tweens::setRunning(Obj target, bool running) {
    for (auto& t : tweens)
        if (t->target == target) t->running = running;
}

void Tweens::step(float dt) {
    // The count is taken first, so a tween added during the walk waits for the next step.
    std::size_t count = tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenState& t = *tweens[i];
        GameObject* g = t.target.get();
        if (!g) {
            t.done = true;
            continue;
        }
        // Time stands still for a paused tween or a hidden object, and the tween later goes on
        // from where it stopped.
        if (t.done || !t.running || !ObjAccess::activeInHierarchy(*g)) continue;
        t.elapsed += dt;
        if (t.elapsed < t.delay) continue;
        // Happens on the first run only: later runs of a loop reuse the same start value.
        if (!t.started) {
            t.started = true;
            begin(t, *g);
        }
        double runTime = t.elapsed - t.delay;
        float p = t.time > 0 ? static_cast<float>(std::min(1.0, runTime / t.time)) : 1.0f;
        // Odd runs of a ping-pong play the curve from its end to its start.
        bool backwards = t.loop == Loop::PingPong && (t.run % 2 == 1);
        apply(rng_, t, *g, backwards ? 1 - p : p);
        // Tests the unflipped progress, as a backwards run ends with 1 - p at 0.
        if (p >= 1) {
            if (t.loop == Loop::None) {
                t.done = true;
            } else {
                // With time 1 and delay 0.5, reaching 1.6 gives a run time of 1.1, so 0.1 is
                // carried over and the next run starts 0.4 seconds later.
                t.run++;
                // The next run waits its delay again; the overshoot carries into it.
                t.elapsed = runTime - t.time;
                // Goes back to the start now, so that the object does not wait out the next delay
                // at the end of its path. A ping-pong needs no such jump, since its next run
                // begins where this one ended.
                if (t.loop == Loop::Restart) apply(rng_, t, *g, 0);
            }
        }
    }
    // Removal waits until the walk is over, as it shifts the indices.
    std::erase_if(tweens, [](const std::unique_ptr<TweenState>& t) { return t->done; });
}

}  // namespace zv::engine

namespace zv {

using engine::TweenKind;

namespace Tween {
namespace {
engine::Tweens& tweens() {
    return engine::Engine::current().tweens();
}
}  // namespace
void punchScale(Obj target, const TweenParams& params) {
    engine::add(tweens(), target, TweenKind::PunchScale, params);
}
void moveTo(Obj target, const TweenParams& params) {
    auto& t = engine::add(tweens(), target, TweenKind::MoveTo, params);
    // A "position" vector takes precedence over "amount" and the single axes, and drives all
    // three.
    if (const TweenValue* p = engine::find(params, "position"); p && p->isVector()) {
        t.amount = p->vector();
        t.axis[0] = t.axis[1] = t.axis[2] = true;
    }
}
void moveAdd(Obj target, const TweenParams& params) {
    engine::add(tweens(), target, TweenKind::MoveAdd, params);
}
void moveBy(Obj target, const TweenParams& params) {
    engine::add(tweens(), target, TweenKind::MoveBy, params);
}
void rotateBy(Obj target, const TweenParams& params) {
    engine::add(tweens(), target, TweenKind::RotateBy, params);
}
void shakePosition(Obj target, Vec3 amount, float time) {
    engine::Tweens& all = tweens();
    // This is the same list that Tween::reusedParams() hands out, so whatever a caller had put in
    // it is replaced.
    TweenParams& params = all.reusedParams();
    params.assign({{"time", time}, {"amount", amount}});
    auto& t = engine::add(all, target, TweenKind::Shake, params);
    t.ease = "linear";
}
TweenParams& reusedParams() {
    return tweens().reusedParams();
}
bool has(Obj target) {
    return tweens().has(target);
}
void setRunning(Obj target, bool running) {
    tweens().setRunning(target, running);
}
}  // namespace Tween

}  // namespace zv
