// The bot of --autoplay. It sees what a player sees (the dragon, aliens, their bullets and
// the pick-ups, read from the bodies the physics found, by their tags) and acts only as a
// player can: it taps the buttons that show, where they show, and decides each frame
// whether a finger is on the screen. It plays a campaign: the next level after a win, the
// video's revive when offered (and now and then not), a replay or a skip after a loss, and
// it closes the pop-ups that stand in its way.
//
// Each frame it scores a column of heights the dragon could move to: being far from the
// row it wants (the nearest alien's row, or a pick-up's) costs a little, and any height at
// which an alien or an alien bullet would meet the dragon on the way costs a lot, the more
// the sooner. Then it touches to rise toward the best height, or lets go to sink.
//
// A bot modelled on a person (--bot) does the same with what it saw a reaction time ago,
// weighs a shorter stretch of danger ahead, and its finger follows each choice a little late.

#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "app/hooks.h"
#include "app/runner.h"
#include "backends/common/window_input.h"
#include "combat/EneBultMover.h"
#include "combat/Mover.h"
#include "combat/PlayField.h"
#include "combat/Tags.h"
#include "hud/UIHandler.h"
#include "platform/physics2d.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/play_field.h"
#include "state/StaticChecks.h"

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

// The part of the world the bot watches: the field and what is about to enter it.
constexpr Rect kWatched{fieldUnits(-20), fieldUnits(-10), fieldUnits(45), fieldUnits(20)};

// What the bot looks for, by tag: the dragon's own shots go by unseen.
constexpr std::string_view kWatchedTags[] = {Tags::Enemy, Tags::EnemyBullet, Tags::Coin1,
                                             Tags::Life, Tags::PowerBullet};

// Everything on the field that moves toward the dragon, told apart by its tag.
void look(engine::Engine& engine, std::vector<GameObject*>& bodies, std::vector<Seen>& seen) {
    seen.clear();
    engine.bodiesIn(kWatched, kWatchedTags, bodies);  // still active and not being destroyed
    for (GameObject* g : bodies) {
        Seen::Kind kind;
        if (g->compareTag(Tags::Enemy))
            kind = Seen::Alien;
        else if (g->compareTag(Tags::EnemyBullet))
            kind = Seen::AlienBullet;
        else if (g->compareTag(Tags::Coin1))
            kind = Seen::Coin;
        else if (g->compareTag(Tags::Life))
            kind = Seen::Life;
        else if (g->compareTag(Tags::PowerBullet))
            kind = Seen::PowerUp;
        else
            continue;
        const Vec2 h = halfExtent(*g);
        if (kind == Seen::AlienBullet) {
            // From its second frame on an alien bullet flies along world x.
            if (auto* b = g->getScript<EneBultMover>())
                seen.push_back({g->position() / kFieldUnit, b->eneBuletMvngSpeed / kFieldUnit, h.x,
                                h.y, kind});
        } else if (auto* m = g->getScript<Mover>()) {
            float vx = g->transformDirection({m->moveSpeed, 0, 0}).x / kFieldUnit;
            seen.push_back({g->position() / kFieldUnit, vx, h.x, h.y, kind});
        }
    }
}

// Where the dragon would be on its way from `from` to `to`, once it could have moved `step`.
float heightAfter(float from, float to, float step) {
    return to > from ? std::min(to, from + step) : std::max(to, from - step);
}

// A hazard that may meet the dragon within the look-ahead, between `enter` and `leave`
// seconds from now.
struct Threat {
    float enter = 0, leave = 0, y = 0, gap = 0;
    bool onFireLine = false;  // an alien bullet coming down the line the dragon fires along
    // Worked out once for all the heights scored: the cost of meeting it, and how far the
    // dragon climbs or sinks by each of five moments between `enter` and `leave`.
    float cost = 0;
    float travel[5] = {};
};

void threats(const std::vector<Seen>& seen, Vec3 dragon, float lookAhead,
             std::vector<Threat>& out) {
    out.clear();
    const float fireLine = dragon.y + kMuzzleY;
    for (const Seen& s : seen) {
        if (s.kind != Seen::Alien && s.kind != Seen::AlienBullet) continue;
        const float reach = kHalfWidth + s.halfWidth;
        const float dx = s.at.x - dragon.x;
        float enter = 0, leave = lookAhead;
        if (std::fabs(s.vx) > 1e-3f) {
            float a = (dx - reach) / -s.vx, b = (dx + reach) / -s.vx;
            enter = std::max(0.0f, std::min(a, b));
            leave = std::min(lookAhead, std::max(a, b));
        } else if (std::fabs(dx) > reach) {
            continue;
        }
        if (leave < enter) continue;
        const bool onFireLine = s.kind == Seen::AlienBullet &&
                                std::fabs(s.at.y - fireLine) < 0.15f && s.at.x - dragon.x > 2;
        Threat& h = out.emplace_back(
            Threat{enter, leave, s.at.y, kHalfHeight + s.halfHeight + kSafetyMargin, onFireLine});
        h.cost = 1000.0f / (1.0f + h.enter);
        for (int i = 0; i <= 4; ++i)
            h.travel[i] = kClimb * (h.enter + (h.leave - h.enter) * float(i) / 4);
    }
}

// The heights the bot scores, lowest first, as a loop stepping up by 0.1 reaches them.
std::vector<float> scoredHeights() {
    std::vector<float> heights;
    for (float to = kLowest; to <= kHighest + 1e-3f; to += 0.1f) heights.push_back(to);
    return heights;
}

// The first of the heights from `first` on at which `holds` is true, for a `holds` that is
// false below some height and true from it up.
template <typename Holds>
std::size_t firstWhere(const std::vector<float>& heights, std::size_t first, Holds holds) {
    return std::size_t(std::partition_point(heights.begin() + long(first), heights.end(),
                                            [&](float to) { return !holds(to); }) -
                       heights.begin());
}

// How bad it is to head for each of `heights`: a large cost for every hazard met on the
// way, into `costs`.
//
// Where the dragon is after a step never goes down as the height it heads for goes up, so
// the heights at which one step of one hazard meets it are a run, found by halving, and
// so are those a bullet on the fire line spares. A height's cost is summed over the
// hazards in their order, as scoring one height at a time would.
void danger(const std::vector<Threat>& threats, Vec3 dragon, const std::vector<float>& heights,
            std::vector<float>& costs, std::vector<std::size_t>& chargedBy) {
    costs.assign(heights.size(), 0.0f);
    chargedBy.assign(heights.size(), 0);  // the number of the hazard a height last paid for
    for (std::size_t n = 1; n <= threats.size(); ++n) {
        const Threat& h = threats[n - 1];
        // Shot down on the way, so long as the dragon holds its line.
        std::size_t sparedFrom = 0, sparedTo = 0;
        if (h.onFireLine) {
            sparedFrom = firstWhere(heights, 0, [&](float to) { return to - dragon.y > -0.15f; });
            sparedTo =
                firstWhere(heights, sparedFrom, [&](float to) { return to - dragon.y >= 0.15f; });
        }
        for (float step : h.travel) {
            auto offset = [&](float to) {
                return heightAfter(dragon.y, to, step) + kBodyOffsetY - h.y;
            };
            const std::size_t from =
                firstWhere(heights, 0, [&](float to) { return offset(to) > -h.gap; });
            const std::size_t to =
                firstWhere(heights, from, [&](float to) { return offset(to) >= h.gap; });
            for (std::size_t i = from; i < to; ++i) {
                if (chargedBy[i] == n || (i >= sparedFrom && i < sparedTo)) continue;
                chargedBy[i] = n;
                costs[i] += h.cost;
            }
        }
    }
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

// The buttons the bot knows, in the order it looks for them: pop-ups first, then what
// ends or begins a play, then the way back from a screen it did not mean to open.
enum Button {
    kWearSkin,
    kCloseMessage,
    kResume,
    kRevive,
    kNextLevel,
    kSkipLevel,
    kReplay,
    kPlay,
    kCloseLevels,
    kCloseSkins,
    kButtons
};
constexpr const char* kButtonNames[kButtons] = {"SelectAutoUnlockedSkinBtnFunc",
                                                "PopUpMsgParentDisableFunc",
                                                "OnResume",
                                                "reviveBtn",
                                                "nextLevelBtn",
                                                "skipLevelBtn",
                                                "replayBtn",
                                                "PlayBtnFunc",
                                                "LevelsHideBtnFunc",
                                                "SkinHideBtnFunc"};

// How often the bot looks at the buttons (a player glances, not stares), in frames.
constexpr int kGlanceFrames = 6;
// How often a name not found is looked up again, in frames (scenes load between plays).
constexpr int kLookUpFrames = 30;
// How often the bot takes the video's revive when it is offered.
constexpr double kReviveChance = 0.75;
// After a loss: how often it skips the level rather than replay it, and after how many
// losses of one level in a row it always skips.
constexpr double kSkipChance = 0.2;
constexpr int kLossesBeforeSkip = 3;

// The bot's own dice, so that its choices vary by seed without touching the game's.
struct Dice {
    explicit Dice(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ULL + 1) {}
    std::uint64_t state;
    double roll() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(state >> 11) / double(1ULL << 53);
    }
};

// What the bot saw on the field at one moment.
struct Glimpse {
    double at = 0;
    std::vector<Seen> seen;
};

struct Bot {
    Bot(std::uint64_t seed, const BotModel& model)
        : model(model), dice(seed), hand(seed ^ 0x5DEECE66DULL) {}

    const BotModel model;
    Dice dice;  // the choices between buttons
    Dice hand;  // how late the finger follows; the perfect bot never rolls it
    double roll() { return dice.roll(); }

    Obj buttons[kButtons];
    int lookedUp[kButtons] = {};
    Obj dragon;
    int dragonLookedUp = -kLookUpFrames;
    int frames = 0;
    // The button the bot means to press and when it came into sight.
    int aim = -1;
    double seenSince = -1;
    Vec2 aimAt;
    // What it decided about the revive on offer (-1: not yet), and the losses of a level.
    int revive = -1;
    int lossesLevel = -1, losses = 0;
    std::vector<GameObject*> bodies;
    std::vector<Seen> seen;
    // What it saw over the last reaction time, oldest first, and what it has in mind.
    std::deque<Glimpse> memory;
    std::vector<Glimpse> spare;  // glimpses forgotten, kept for their room
    // Whether the finger is on the screen, and when it is to follow the bot's last change
    // of mind (-1: it already does).
    bool touching = false;
    double fingerDue = -1;
    std::vector<Threat> threatList;
    const std::vector<float> heights = scoredHeights();
    std::vector<float> costs;  // of heading for each of the heights
    std::vector<std::size_t> chargedBy;

    // Where a finger would press the button, when the player can see it and nothing lies
    // on it.
    std::optional<Vec2> shown(engine::Engine& engine, int which) {
        Obj& b = buttons[which];
        if (!b && frames - lookedUp[which] >= kLookUpFrames) {
            lookedUp[which] = frames;
            b = findObjectIncludingInactive(kButtonNames[which]);
        }
        GameObject* g = b.get();
        if (!g || !g->activeInHierarchy()) return std::nullopt;
        std::optional<Vec2> at = engine.centreOf(b);
        if (!at || engine.buttonAt(*at) != b) return std::nullopt;
        return at;
    }

    // Whether the bot wants this button now, when it shows.
    bool wants(int which) {
        switch (which) {
            case kRevive:
                if (revive < 0) revive = roll() < kReviveChance ? 1 : 0;
                return revive == 1;
            case kSkipLevel:
            case kReplay: {
                // One choice per loss: the skip shows beside the replay.
                const bool skip = losses >= kLossesBeforeSkip ||
                                  (lossesLevel == level() && skipRoll < kSkipChance);
                return (which == kSkipLevel) == skip;
            }
            default:
                return true;
        }
    }
    double skipRoll = 1;

    static int level() { return StaticChecks::currentLevel; }

    void pressButtons(engine::Engine& engine, double now) {
        // The replay shows after a loss, the skip beside it: the choice is made between them.
        const bool lost = shown(engine, kReplay).has_value();
        if (lost) noteLoss();
        if (!shown(engine, kRevive)) revive = -1;  // the next offer is decided afresh
        int chosen = -1;
        std::optional<Vec2> at;
        for (int which = 0; which < kButtons && chosen < 0; ++which) {
            if (which == kSkipLevel && !lost) continue;
            if (!(at = shown(engine, which))) continue;
            if (wants(which)) chosen = which;
        }
        if (chosen < 0) {
            aim = -1;
            seenSince = -1;
            return;
        }
        if (chosen != aim) {
            aim = chosen;
            seenSince = now;
            aimAt = *at;
            return;
        }
        aimAt = *at;
        if (now - seenSince < kReactionTime) return;
        // A player takes a moment to find the button.
        tapAndTrace(engine, aimAt, "autoplay");
        if (chosen == kSkipLevel || chosen == kNextLevel) losses = 0;
        if (chosen == kReplay || chosen == kSkipLevel) skipRoll = 1;
        aim = -1;
        seenSince = -1;
    }

    // An end screen after a loss counts once, when the replay first shows.
    void noteLoss() {
        if (skipRoll < 1) return;
        if (lossesLevel != level()) {
            lossesLevel = level();
            losses = 0;
        }
        losses++;
        skipRoll = roll();
    }

    void frame(engine::Engine& engine) {
        const double now = engine.unscaledTime();
        if (frames++ % kGlanceFrames == 0 || aim >= 0) pressButtons(engine, now);

        if (!dragon && frames - dragonLookedUp >= kLookUpFrames) {
            dragonLookedUp = frames;
            dragon = findObjectIncludingInactive("mainPlayerDragon");
        }
        GameObject* d = dragon.get();
        if (!d || !d->activeInHierarchy()) {
            touches(engine, 0);
            forget();
            return;
        }
        const Vec3 at = d->position() / kFieldUnit;
        look(engine, bodies, seen);
        const std::vector<Seen>& known = recall(now);
        threats(known, at, model.lookAhead, threatList);
        const float goal = std::clamp(wanted(known, at), kLowest, kHighest);
        danger(threatList, at, heights, costs, chargedBy);
        float bestHeight = at.y, bestCost = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < heights.size(); ++i) {
            float cost = costs[i] + std::fabs(heights[i] - goal);
            if (cost < bestCost) {
                bestCost = cost;
                bestHeight = heights[i];
            }
        }
        touches(engine, finger(bestHeight > at.y + 0.02f, now) ? 1 : 0);
    }

    // What the bot knows of the field now: what it saw a reaction time ago (the first it saw
    // while it has not yet watched that long).
    const std::vector<Seen>& recall(double now) {
        if (model.reaction <= 0) return seen;
        Glimpse glimpse;
        if (!spare.empty()) {
            glimpse = std::move(spare.back());
            spare.pop_back();
        }
        glimpse.at = now;
        glimpse.seen.assign(seen.begin(), seen.end());
        memory.push_back(std::move(glimpse));
        while (memory.size() > 1 && memory[1].at <= now - model.reaction + 1e-9) {
            spare.push_back(std::move(memory.front()));
            memory.pop_front();
        }
        return memory.front().seen;
    }

    // Between plays: the next play is seen afresh, the finger off the screen.
    void forget() {
        while (!memory.empty()) {
            spare.push_back(std::move(memory.front()));
            memory.pop_front();
        }
        touching = false;
        fingerDue = -1;
    }

    // Whether the finger is on the screen, given whether the bot wants it there: a person's
    // finger follows each change of mind a little late, and a mind changed back in the
    // meantime leaves it where it was.
    bool finger(bool wanted, double now) {
        if (model.noise <= 0 || wanted == touching) {
            touching = wanted;
            fingerDue = -1;
            return touching;
        }
        if (fingerDue < 0) fingerDue = now + 2 * model.noise * hand.roll();
        if (now + 1e-9 >= fingerDue) {
            touching = wanted;
            fingerDue = -1;
        }
        return touching;
    }

    // The bot holds the screen as a player's finger does, through the window's own input.
    static void touches(engine::Engine& engine, int count) {
        applyWindowInput(engine, WindowInput::number(WindowInput::Kind::Touches, float(count)));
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
    // A fresh bot for every run that installs the hooks, its dice seeded by the run's seed.
    std::shared_ptr<Bot> bot;
    hooks.autoplay = [bot](engine::Engine& engine, std::string_view model) mutable {
        if (!bot) {
            const BotModel* chosen = botModel(model);
            bot = std::make_shared<Bot>(engine.seed(), chosen ? *chosen : botModels().front());
        }
        bot->frame(engine);
    };
}

}  // namespace zv::app
