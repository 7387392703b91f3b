// "Level1"'s play field: the level backdrops, the dragon and its muzzles, the wave
// spawner's values and templates, coins, pick-ups and the parallax panels.
//
// The numbers are in field units (combat/PlayField.h: a hundred world units each), chosen
// for a phone held sideways (the field is x −8.89..8.89, y −5..5 field units):
// - The dragon sits at x −5, well left, so an alien that enters at x 9.5 is on screen for
//   about 6 s before it arrives. It sinks at 2.5 units/s and, while touched, rises at the
//   same rate (jump 5 against the sink of 2.5), so holding and letting go feel alike.
// - Bullets fly 12 units/s and live 1.5 s: far enough to cross the whole field, gone soon
//   after. Ten volleys a second with a single bullet take an alien that shares the row.
// - Aliens drift at 1.8 to 2.6 units/s on rows y −1..3 and fire every 3 to 5 s; their
//   bullets cross the field in about 3.5 s, time enough to see one coming and dodge it.
// - Everything that drifts left removes itself at about x −10.5, off screen, so nothing
//   piles up however long a play lasts.

#include <cstdint>
#include <string>
#include <vector>

#include "combat/BGLooper.h"
#include "combat/CameraShake.h"
#include "combat/CoinControler.h"
#include "combat/Destroy.h"
#include "combat/DestroyOnCon.h"
#include "combat/DragonSkin.h"
#include "combat/EneBultMover.h"
#include "combat/EnemyFire.h"
#include "combat/LeftEnemySpawn.h"
#include "combat/Mover.h"
#include "combat/PlayField.h"
#include "combat/PlayerBullet.h"
#include "combat/PlayerController.h"
#include "combat/SoftEffect.h"
#include "combat/Tags.h"
#include "gameplay/Comfort.h"
#include "gameplay/GameplayManager.h"
#include "platform/audio.h"
#include "platform/physics2d.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "scenes/level1.h"
#include "scenes/play_field.h"
#include "scenes/ui_kit.h"

namespace zv {

namespace {

// Far enough left that nothing drifting is still alive when it gets there: an alien
// bullet fired by an alien about to leave can fly on some 20 units past the left edge.
constexpr float kLoopX = fieldUnits(-40);
// Drifting objects are gone once they have covered this much ground from the entry.
constexpr float kDriftRange = kEntryX + fieldUnits(10.5f);

// Who meets whom. The dragon meets what it takes or is hurt by, its shots what they shoot
// down, the loop the backdrop panels; nothing else reacts to a touch, so aliens, alien
// shots, pick-ups and panels pass through one another unpaired. A collider made without a
// category of its own (the first) still meets the dragon, its shots and the loop.
namespace contact {
constexpr std::uint32_t kOther = 1, kDragon = 2, kShot = 4, kAlien = 8, kAlienShot = 16,
                        kPickup = 32, kPanel = 64, kLoop = 128;
constexpr ContactFilter dragon{kDragon, kOther | kAlien | kAlienShot | kPickup};
constexpr ContactFilter shot{kShot, kOther | kAlien | kAlienShot};
constexpr ContactFilter alien{kAlien, kDragon | kShot};
constexpr ContactFilter alienShot{kAlienShot, kDragon | kShot};
constexpr ContactFilter pickup{kPickup, kDragon};
constexpr ContactFilter panel{kPanel, kLoop};
constexpr ContactFilter loop{kLoop, kOther | kPanel};
}  // namespace contact

// Sorting orders, back to front.
enum Layer {
    kBackdrops = -100,
    kPanels = -50,
    kPickups = 5,
    kAliens = 10,
    kShots = 15,
    kDragon = 20,
    kEffects = 30
};

// Sizes, offsets and speeds below are given in field units.
Vec2 world(Vec2 v) {
    return v * kFieldUnit;
}
Vec3 world(Vec3 v) {
    return v * kFieldUnit;
}

SpriteRenderer& sprite(GameObject& g, const std::string& texture, Vec2 size, int order) {
    SpriteRenderer& s = g.addSprite();
    s.texture = textureNamed(texture);
    s.size = world(size);
    s.sortingOrder = order;
    return s;
}

void flipBook(SpriteRenderer& s, const std::string& base, int frames, float frameTime) {
    for (int i = 0; i < frames; ++i) s.frames[i] = textureNamed(base + std::to_string(i));
    s.frameCount = frames;
    s.frameTime = frameTime;
    s.texture = s.frames[0];
}

// Leftward drift that ends off screen.
void drift(GameObject& g, float speed) {
    g.addScript<Mover>().moveSpeed = fieldUnits(-speed);
    g.addScript<Destroy>().destroyTime = kDriftRange / fieldUnits(speed);
}

// An effect over its whole life, faded in and out when the player wants no flashing.
void softened(GameObject& g, float lifeTime) {
    if (Comfort::noFlashing) g.addScript<SoftEffect>().lifeTime = lifeTime;
}

struct Effects {
    TemplateRef blast, death;
};

Effects makeEffects() {
    return {Template::make("Blast",
                           [](GameObject& g) {
                               sprite(g, "blast", {0.9f, 0.9f}, kEffects);
                               g.addScript<Destroy>().destroyTime = 0.35f;
                               softened(g, 0.35f);
                           }),
            Template::make("DeathEffect", [](GameObject& g) {
                // Shown at half scale where an alien dies.
                sprite(g, "death", {2.4f, 2.4f}, kEffects);
                g.addScript<Destroy>().destroyTime = 0.5f;
                softened(g, 0.5f);
            })};
}

TemplateRef makePlayerBullet(const Effects& fx) {
    return Template::make("PlayerBullet", [fx](GameObject& g) {
        sprite(g, "bullet_player", {0.5f, 0.2f}, kShots);
        g.addBoxCollider2D(world(Vec2{0.5f, 0.22f})).filter = contact::shot;
        PlayerBullet& b = g.addScript<PlayerBullet>();
        b.blast = fx.blast;
        b.deathPartical = fx.death;
        g.addScript<Mover>().moveSpeed = fieldUnits(12);
        g.addScript<Destroy>().destroyTime = 1.5f;
        AudioSource& shot = g.addAudioSource();
        shot.clip = clipNamed("sfx_shot");
        shot.volume = 0.1f;
    });
}

TemplateRef makeAlienBullet() {
    return Template::make("AlienBullet", [](GameObject& g) {
        g.setTag(Tags::EnemyBullet);
        // Drawn upright: the bullet turns a quarter so that it flies lying along x. A star
        // looks the same whichever way it lies.
        if (Comfort::shapedShots)
            sprite(g, "bullet_alien_star", {0.42f, 0.42f}, kShots);
        else
            sprite(g, "bullet_alien", {0.22f, 0.45f}, kShots);
        g.addCircleCollider2D(fieldUnits(0.14f)).filter = contact::alienShot;
        g.addScript<EneBultMover>().eneBuletMvngSpeed = fieldUnits(-4.5f);
        g.addScript<Destroy>().destroyTime = kDriftRange / fieldUnits(4.5f);
    });
}

// The three aliens: a saucer, a squid and a crab, each with its own pace.
std::vector<TemplateRef> makeAliens(const TemplateRef& alienBullet) {
    struct Kind {
        Vec2 size, box;
        float speed;
    };
    const Kind kinds[3] = {
        {{1.5f, 0.8f}, {1.3f, 0.6f}, 2.2f},
        {{1.0f, 1.0f}, {0.8f, 0.8f}, 1.8f},
        {{1.3f, 0.66f}, {1.1f, 0.55f}, 2.6f},
    };
    std::vector<TemplateRef> aliens;
    for (int k = 0; k < 3; ++k) {
        const Kind kind = kinds[k];
        aliens.push_back(
            Template::make("Alien" + std::to_string(k), [k, kind, alienBullet](GameObject& g) {
                g.setTag(Tags::Enemy);
                flipBook(sprite(g, "", kind.size, kAliens), "alien_" + std::to_string(k) + "_", 2,
                         0.25f);
                g.addBoxCollider2D(world(kind.box)).filter = contact::alien;
                drift(g, kind.speed);
                g.addScript<EnemyFire>().enemyBullet = alienBullet;
            }));
    }
    return aliens;
}

// What the dragon picks up: each drifts in on its own pace and is taken on a touch.
struct Pickup {
    const char* name;
    const char* tag;
    const char* texture;  // with frames, the base of the flip book's frame names
    int frames;
    Vec2 size;
    float radius, speed;
};
const Pickup kCoin{"Coin", Tags::Coin1, "coin_", 4, {0.55f, 0.55f}, 0.3f, 3};
const Pickup kLife{"LifePickup", Tags::Life, "life", 1, {0.7f, 0.7f}, 0.35f, 2};
const Pickup kPowerUp{"PowerUp", Tags::PowerBullet, "powerup", 1, {0.8f, 0.8f}, 0.4f, 2};

TemplateRef makePickup(const Pickup& p) {
    return Template::make(p.name, [p](GameObject& g) {
        g.setTag(p.tag);
        if (p.frames > 1)
            flipBook(sprite(g, "", p.size, kPickups), p.texture, p.frames, 0.12f);
        else
            sprite(g, p.texture, p.size, kPickups);
        g.addCircleCollider2D(fieldUnits(p.radius)).filter = contact::pickup;
        drift(g, p.speed);
    });
}

Obj makeDragon(std::string name, const TemplateRef& bullet) {
    Obj dragon = createObject(name);
    dragon->setPosition(world(Vec3{-5, 0, 0}));
    SpriteRenderer& look = sprite(*dragon, "dragon_0_0", {1.6f, 1.3f}, kDragon);
    flipBook(look, "dragon_0_", 2, 0.15f);
    // The body and head, not the wing tips: a graze of the wings costs nothing.
    dragon->addBoxCollider2D(world(Vec2{1.2f, 0.8f}), world(Vec2{0.05f, -0.05f})).filter =
        contact::dragon;
    dragon->addScript<DragonSkin>();
    PlayerController& pc = dragon->addScript<PlayerController>();
    dragon->addScript<DestroyOnCon>();
    pc.jumpSpeed = fieldUnits(5);
    pc.movingDownSpeed = fieldUnits(-2.5f);
    pc.bullet = bullet;

    auto muzzle = [&](const char* muzzleName, Vec3 at) {
        Obj m = createObject(muzzleName, dragon);
        m->setLocalPosition(world(at));
        return m;
    };
    // All four at the mouth: the streams of a volley fan out from one spot, and the one
    // that climbs a unit a frame never crosses the straight one.
    ZV_FIELD(&pc, bulletPosition, muzzle, {0.8f, 0.12f, 0});
    ZV_FIELD(&pc, bulletPosition1, muzzle, {0.78f, 0.16f, 0});
    ZV_FIELD(&pc, bulletPosition2, muzzle, {0.8f, 0.08f, 0});
    ZV_FIELD(&pc, bulletPosition3, muzzle, {0.78f, 0.04f, 0});
    ZV_FIELD(&pc, gameOverChart, createObject, dragon);
    // Waiting for the play button; the controller also hides it when it initialises.
    dragon->setActive(false);
    return dragon;
}

// Two rows of wrapping panels, hills low and clouds high, at different paces.
void makePanels() {
    constexpr int kPanelsPerRow = 10;
    constexpr float kWidth = 8, kHeight = 2;
    // The loop moves a panel on by w·n − w/n, so that is the row's length: panels stand
    // that length / n apart and overlap a hair.
    constexpr float kSpacing = (kWidth * kPanelsPerRow - kWidth / kPanelsPerRow) / kPanelsPerRow;
    struct Row {
        const char* texture;
        float y, speed;
    };
    const Row rows[2] = {{"bg_panel_0", -4, 0.8f}, {"bg_panel_1", 3.5f, 0.4f}};
    for (const Row& row : rows) {
        for (int i = 0; i < kPanelsPerRow; ++i) {
            Obj panel = createObject(kit::indexed(row.texture, i));
            panel->setPosition(
                {kLoopX + fieldUnits(kWidth + kSpacing * float(i)), fieldUnits(row.y), 0});
            // Drawn exactly as wide as the step between panels: the art tiles, so copies side
            // by side join without a seam, and no translucent edges overlap.
            SpriteRenderer& look = sprite(*panel, row.texture, {kSpacing, kHeight}, kPanels);
            look.tile = true;
            look.scenery = true;
            panel->addBoxCollider2D(world(Vec2{kWidth, kHeight})).filter = contact::panel;
            panel->addScript<Mover>().moveSpeed = fieldUnits(-row.speed);
        }
    }
    Obj looper = createObject("BGLooper");
    looper->setPosition({kLoopX, 0, 0});
    looper->addBoxCollider2D(world(Vec2{1, 12})).filter = contact::loop;
    looper->addScript<BGLooper>().numBGPanels = kPanelsPerRow;
}

TemplateRef& latestAlienBullet() {
    static TemplateRef bullet;
    return bullet;
}

}  // namespace

TemplateRef level1AlienBullet() {
    return latestAlienBullet();
}

void buildBackdrops(Level1Layout& layout) {
    // A little larger than the view so that a camera shake never shows an edge.
    for (int i = 0; i < 4; ++i) {
        Obj backdrop = createObject(kit::indexed("levelsGraphicsObjs", i));
        // On a wider or taller screen it runs on in mirror images of itself.
        sprite(*backdrop, "backdrop_" + std::to_string(i), {18.6f, 10.6f}, kBackdrops).scenery =
            true;
        layout.gm->levelsGraphicsObjs.push_back(backdrop);
    }
}

void buildPlayField(Level1Layout& layout) {
    GameplayManager& gm = *layout.gm;

    const Effects fx = makeEffects();
    const TemplateRef bullet = makePlayerBullet(fx);
    latestAlienBullet() = makeAlienBullet();
    const std::vector<TemplateRef> aliens = makeAliens(latestAlienBullet());
    layout.lifePickup = makePickup(kLife);

    makePanels();

    ZV_FIELD(&gm, mainPlayerDragon, makeDragon, bullet);
    gm.enemySpawn = aliens;
    gm.spawnValues = {kEntryX, 0, 0};
    gm.PlrBltPower = makePickup(kPowerUp);
    gm.enemySpawnCount = 7;
    gm.fieldClearAlienEfx = fx.death;
    gm.fieldClearBulletEfx = fx.blast;

    Obj coins = createObject("CoinControler");
    coins->setPosition({kEntryX, 0, 0});
    coins->addScript<CoinControler>().Coin = makePickup(kCoin);

    // The side spawner stands ready behind the dragon; no play starts its routine, so a new
    // player is never shot at from behind.
    Obj side = createObject("LeftEnemySpawn");
    LeftEnemySpawn& left = side->addScript<LeftEnemySpawn>();
    ZV_FIELD(&left, leftEnemyPos, createObject, side)->setPosition(world(Vec3{-10.5f, 1, 0}));
    left.leftEnemy = aliens;

    layout.cameraRig->camera()->halfHeight = fieldUnits(5);
    layout.cameraRig->addScript<CameraShake>().shakeAmount = fieldUnits(0.7f);
}

}  // namespace zv
