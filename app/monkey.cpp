#include "app/monkey.h"

#include <algorithm>
#include <cmath>

namespace zv::app {

namespace {
// About this many actions a second; a fast, bored player.
constexpr double kActionsPerSecond = 3;

Command make(Command::Kind kind, std::string argument = {}) {
    Command c;
    c.kind = kind;
    c.argument = std::move(argument);
    return c;
}
}  // namespace

Monkey::Monkey(std::uint64_t seed) {
    // A stream of its own, apart from the game's generator of the same seed.
    rng_.seed(seed ^ 0x6d6f6e6b6579ULL);
}

std::vector<Command> Monkey::frame(engine::Engine& engine, double dt) {
    using Kind = Command::Kind;
    std::vector<Command> out;
    if (holdLeft_ >= 0 && (holdLeft_ -= dt) < 0) out.push_back(make(Kind::TouchUp));
    if (uniform() >= kActionsPerSecond * dt) return out;

    const double roll = uniform();
    auto tapAt = [&](float x, float y) {
        Command c = make(Kind::Tap);
        // To a tenth of a pixel, as the traced script line says, so that the line replays it.
        c.x = std::round(std::clamp(x, 0.0f, 1920.0f) * 10) / 10;
        c.y = std::round(std::clamp(y, 0.0f, 1080.0f) * 10) / 10;
        out.push_back(c);
    };
    if (roll < 0.45) {
        // A button that shows, hit a little off its centre as a finger does.
        std::vector<Obj> buttons = engine.tappableButtons();
        if (buttons.empty()) return out;
        Obj b = buttons[next() % buttons.size()];
        if (std::optional<Vec2> at = engine.centreOf(b)) {
            // The across draw comes first: as one call's two arguments the order of the draws
            // would be the compiler's choice, and a seed would play another game in another build.
            const float across = float(uniform() * 16 - 8);
            const float down = float(uniform() * 16 - 8);
            tapAt(at->x + across, at->y + down);
        }
    } else if (roll < 0.55) {
        const float x = float(uniform() * 1920);
        const float y = float(uniform() * 1080);
        tapAt(x, y);
    } else if (roll < 0.70) {
        if (holdLeft_ < 0) out.push_back(make(Kind::TouchDown));
        holdLeft_ = 0.1 + uniform() * 2.0;
    } else if (roll < 0.77) {
        out.push_back(make(Kind::Hit));
    } else if (roll < 0.80) {
        out.push_back(make(Kind::Key, "W"));
    } else if (roll < 0.84) {
        out.push_back(make(Kind::Key, "Escape"));
    } else if (roll < 0.86) {
        static const char* const keys[] = {"Up", "Down", "PageDown", "Home", "End", "F3"};
        out.push_back(make(Kind::Key, keys[next() % 6]));
    } else if (roll < 0.92) {
        out.push_back(make(uniform() < 0.6 ? Kind::AdWatch : Kind::AdSkip));
    } else {
        out.push_back(make(uniform() < 0.5 ? Kind::NetUp : Kind::NetDown));
    }
    return out;
}

}  // namespace zv::app
