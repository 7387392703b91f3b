// The bot of --autoplay. It sees what a player sees (the dragon, aliens, their bullets and
// the pick-ups, read from the live objects) and acts only as a player can: it taps the
// play and replay buttons where they show and decides each frame whether a finger is on
// the screen.
//
// Each frame it scores a column of heights the dragon could move to: being far from the
// row it wants (the nearest alien's row, or a pick-up's) costs a little, and any height at
// which an alien or an alien bullet would meet the dragon on the way costs a lot, the more
// the sooner. Then it touches to rise toward the best height, or lets go to sink.

#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "app/hooks.h"
#include "app/runner.h"
#include "combat/EneBultMover.h"
#include "combat/Mover.h"
#include "combat/PlayField.h"
#include "combat/Tags.h"
#include "hud/UIHandler.h"
#include "platform/physics2d.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/level1_play.h"

namespace zv::app {

namespace {

// What the bot knows of the dragon's motion and shape (it watches the game, so it
// measures these once and remembers them), in field units like all it reasons about.
constexpr float kClimb = 2.5f;  // units per second, up while touched and down while not
constexpr float kLowest = -4, kHighest = 4;
constexpr float kHalfWidth = 0.6f, kHalfHeight = 0.4f, kBodyOffsetY = -0.05f;
constexpr float kMuzzleY = 0.12f;      // the single shot leaves this far above the dragon's centre
constexpr float kFieldRight = 8.9f;    // the right edge of the screen
constexpr float kSafetyMargin = 0.2f;  // keeps a little air between the dragon and danger
constexpr float kLookAhead = 1.2f;     // seconds of danger worth dodging now
constexpr double kReactionTime = 1.0;  // seconds from a button showing to its press

struct Seen {
    Vec3 at;
    float vx;  // world units per second along x
    float halfWidth, halfHeight;
    enum Kind { Alien, AlienBullet, Coin, Life, PowerUp } kind;
};

Vec2 halfExtent(const GameObject& g) {
    const Collider2D* c = g.collider2D();
    if (!c) return {0.3f, 0.3f};
    if (c->shape() == Shape2D::Box) {
        Vec2 s = static_cast<const BoxCollider2D*>(c)->size * (1 / kFieldUnit);
        return {s.x / 2, s.y / 2};
    }
    float r = static_cast<const CircleCollider2D*>(c)->radius / kFieldUnit;
    return {r, r};
}

// Everything on the field that moves toward the dragon, read through its scripts.
std::vector<Seen> look() {
    std::vector<Seen> seen;
    detail::findScript([&](Script* s) {
        GameObject& g = s->gameObject();
        if (g.isDestroyed()) return false;
        Vec2 h = halfExtent(g);
        if (auto* m = dynamic_cast<Mover*>(s)) {
            Seen::Kind kind;
            if (g.compareTag(Tags::Enemy))
                kind = Seen::Alien;
            else if (g.compareTag(Tags::Coin1))
                kind = Seen::Coin;
            else if (g.compareTag(Tags::Life))
                kind = Seen::Life;
            else if (g.compareTag(Tags::PowerBullet))
                kind = Seen::PowerUp;
            else
                return false;
            float vx = g.transformDirection({m->moveSpeed, 0, 0}).x / kFieldUnit;
            seen.push_back({g.position() / kFieldUnit, vx, h.x, h.y, kind});
        } else if (auto* b = dynamic_cast<EneBultMover*>(s)) {
            // From its second frame on an alien bullet flies along world x.
            seen.push_back({g.position() / kFieldUnit, b->eneBuletMvngSpeed / kFieldUnit, h.x, h.y,
                            Seen::AlienBullet});
        }
        return false;
    });
    return seen;
}

// Where the dragon would be t seconds from now on its way from `from` to `to`.
float heightAt(float from, float to, float t) {
    float step = kClimb * t;
    return to > from ? std::min(to, from + step) : std::max(to, from - step);
}

// How bad it is to head for height `to`: a large cost for every hazard met on the way.
float danger(const std::vector<Seen>& seen, Vec3 dragon, float to) {
    float cost = 0;
    const float fireLine = dragon.y + kMuzzleY;
    for (const Seen& s : seen) {
        if (s.kind != Seen::Alien && s.kind != Seen::AlienBullet) continue;
        // An alien bullet coming down the line the dragon fires along is shot down, so long
        // as the dragon holds that line.
        if (s.kind == Seen::AlienBullet && std::fabs(s.at.y - fireLine) < 0.15f &&
            std::fabs(to - dragon.y) < 0.15f && s.at.x - dragon.x > 2)
            continue;
        const float reach = kHalfWidth + s.halfWidth;
        const float dx = s.at.x - dragon.x;
        float enter = 0, leave = kLookAhead;
        if (std::fabs(s.vx) > 1e-3f) {
            float a = (dx - reach) / -s.vx, b = (dx + reach) / -s.vx;
            enter = std::max(0.0f, std::min(a, b));
            leave = std::min(kLookAhead, std::max(a, b));
        } else if (std::fabs(dx) > reach) {
            continue;
        }
        if (leave < enter) continue;
        const float gap = kHalfHeight + s.halfHeight + kSafetyMargin;
        for (int i = 0; i <= 4; ++i) {
            float t = enter + (leave - enter) * float(i) / 4;
            float y = heightAt(dragon.y, to, t) + kBodyOffsetY;
            if (std::fabs(y - s.at.y) < gap) {
                cost += 1000.0f / (1.0f + enter);
                break;
            }
        }
    }
    return cost;
}

// The height the bot would like to hold: in line with a pick-up worth having, else with
// the nearest alien, else in the middle of the rows where aliens come.
float wanted(const std::vector<Seen>& seen, Vec3 dragon) {
    UIHandler* hud = UIHandler::_instance();
    const bool hurt = hud && hud->lives() < hud->lifeCap();
    const Seen* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Seen& s : seen) {
        float ahead = s.at.x - dragon.x;
        if (ahead < 0.5f) continue;
        float score;
        switch (s.kind) {
            case Seen::PowerUp:
                score = ahead - 6;
                break;
            case Seen::Life:
                if (!hurt) continue;
                score = ahead - 5;
                break;
            case Seen::Alien:
                // Aliens still off screen can wait for the ones already in sight.
                score = s.at.x > kFieldRight ? ahead + 4 : ahead;
                break;
            case Seen::Coin:
                score = ahead + 8;
                break;
            default:
                continue;
        }
        if (score < bestScore) {
            bestScore = score;
            best = &s;
        }
    }
    if (!best) return 1;
    // Pick-ups are caught with the body, aliens with the single shot.
    return best->kind == Seen::Alien ? best->at.y - kMuzzleY : best->at.y - kBodyOffsetY;
}

// Where a finger would press the button, when the player can see it and nothing lies on it.
std::optional<Vec2> shown(engine::Engine& engine, const char* name) {
    Obj button = findObject(name);
    std::optional<Vec2> at = engine.centreOf(button);
    if (!at || engine.buttonAt(*at) != button) return std::nullopt;
    return at;
}

struct Bot {
    // When the button the bot means to press came into sight.
    double seenSince = -1;

    void frame(engine::Engine& engine) {
        const double now = engine.unscaledTime();
        std::optional<Vec2> button = shown(engine, "PlayBtnFunc");
        if (!button) button = shown(engine, "replayBtn");
        if (!button) {
            seenSince = -1;
        } else if (seenSince < 0) {
            seenSince = now;
        } else if (now - seenSince >= kReactionTime) {
            // A player takes a moment to find the button.
            tapAndTrace(engine, *button, "autoplay");
            seenSince = -1;
        }

        Obj dragon = findObject("mainPlayerDragon");
        if (!dragon) {
            engine.input().setTouchCount(0);
            return;
        }
        const Vec3 at = dragon->position() / kFieldUnit;
        const std::vector<Seen> seen = look();
        const float goal = std::clamp(wanted(seen, at), kLowest, kHighest);
        float bestHeight = at.y, bestCost = std::numeric_limits<float>::max();
        for (float to = kLowest; to <= kHighest + 1e-3f; to += 0.1f) {
            float cost = danger(seen, at, to) + std::fabs(to - goal);
            if (cost < bestCost) {
                bestCost = cost;
                bestHeight = to;
            }
        }
        engine.input().setTouchCount(bestHeight > at.y + 0.02f ? 1 : 0);
    }
};

}  // namespace

bool hitDragon(std::string* error) {
    Obj dragon = findObject("mainPlayerDragon");
    if (!dragon) {
        if (error) *error = "no dragon is in play (it appears when the play button is pressed)";
        return false;
    }
    TemplateRef bullet = level1AlienBullet();
    if (!bullet) {
        if (error) *error = "this scene has no alien bullets";
        return false;
    }
    instantiate(bullet, dragon->position());
    return true;
}

void installGameHooks() {
    GameHooks& hooks = gameHooks();
    hooks.hit = hitDragon;
    // A fresh bot for every run that installs the hooks.
    auto bot = std::make_shared<Bot>();
    hooks.autoplay = [bot](engine::Engine& engine) { bot->frame(engine); };
}

}  // namespace zv::app
