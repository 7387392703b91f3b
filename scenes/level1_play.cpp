// The play layer of "Level1": the dragon and its muzzles, the wave spawner's values and
// templates, coins, pick-ups, the parallax panels, the in-play HUD and the progress bar.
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

#include <string>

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
#include "combat/Tags.h"
#include "gameplay/GameplayManager.h"
#include "hud/LevelProgressHandler.h"
#include "hud/UIHandler.h"
#include "platform/audio.h"
#include "platform/physics2d.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "scenes/level1.h"
#include "scenes/level1_play.h"
#include "scenes/ui_kit.h"

namespace zv {

namespace {

// Where things enter: just past the right edge of the field.
constexpr float kEntryX = fieldUnits(9.5f);
// Far enough left that nothing drifting is still alive when it gets there: an alien
// bullet fired by an alien about to leave can fly on some 20 units past the left edge.
constexpr float kLoopX = fieldUnits(-40);
// Drifting objects are gone once they have covered this much ground from the entry.
constexpr float kDriftRange = kEntryX + fieldUnits(10.5f);

// Sorting orders, back to front.
enum Layer { kPanels = -50, kPickups = 5, kAliens = 10, kShots = 15, kDragon = 20, kEffects = 30 };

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

Obj image(const std::string& name, Obj parent, Vec2 anchor, Vec2 position, Vec2 size,
          const std::string& texture, Color color = {}) {
    Obj o = kit::element(name, parent, anchor, position, size);
    // The HUD is looked at, not touched: a finger anywhere steers the dragon.
    kit::picture(o, texture, color, false);
    return o;
}

Obj text(const std::string& name, Obj parent, Vec2 anchor, Vec2 position, Vec2 size,
         const std::string& content, float fontSize, TextAlign align = TextAlign::MiddleCenter) {
    Obj o = kit::element(name, parent, anchor, position, size);
    kit::words(o, content, fontSize, kit::kWhite, align);
    return o;
}

struct Effects {
    TemplateRef blast, death;
};

Effects makeEffects() {
    return {Template::make("Blast",
                           [](GameObject& g) {
                               sprite(g, "blast", {0.9f, 0.9f}, kEffects);
                               g.addScript<Destroy>().destroyTime = 0.35f;
                           }),
            Template::make("DeathEffect", [](GameObject& g) {
                // Shown at half scale where an alien dies.
                sprite(g, "death", {2.4f, 2.4f}, kEffects);
                g.addScript<Destroy>().destroyTime = 0.5f;
            })};
}

TemplateRef makePlayerBullet(const Effects& fx) {
    return Template::make("PlayerBullet", [fx](GameObject& g) {
        sprite(g, "bullet_player", {0.5f, 0.2f}, kShots);
        g.addBoxCollider2D(world(Vec2{0.5f, 0.22f}));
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
        // Drawn upright: the bullet turns a quarter so that it flies lying along x.
        sprite(g, "bullet_alien", {0.22f, 0.45f}, kShots);
        g.addCircleCollider2D(fieldUnits(0.14f));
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
                g.addBoxCollider2D(world(kind.box));
                drift(g, kind.speed);
                g.addScript<EnemyFire>().enemyBullet = alienBullet;
            }));
    }
    return aliens;
}

TemplateRef makeCoin() {
    return Template::make("Coin", [](GameObject& g) {
        g.setTag(Tags::Coin1);
        flipBook(sprite(g, "", {0.55f, 0.55f}, kPickups), "coin_", 4, 0.12f);
        g.addCircleCollider2D(fieldUnits(0.3f));
        drift(g, 3);
    });
}

TemplateRef makeLife() {
    return Template::make("LifePickup", [](GameObject& g) {
        g.setTag(Tags::Life);
        sprite(g, "life", {0.7f, 0.7f}, kPickups);
        g.addCircleCollider2D(fieldUnits(0.35f));
        drift(g, 2);
    });
}

TemplateRef makePowerUp() {
    return Template::make("PowerUp", [](GameObject& g) {
        g.setTag(Tags::PowerBullet);
        sprite(g, "powerup", {0.8f, 0.8f}, kPickups);
        g.addCircleCollider2D(fieldUnits(0.4f));
        drift(g, 2);
    });
}

Obj makeDragon(const TemplateRef& bullet) {
    Obj dragon = createObject("mainPlayerDragon");
    dragon->setPosition(world(Vec3{-5, 0, 0}));
    SpriteRenderer& look = sprite(*dragon, "dragon_0_0", {1.6f, 1.3f}, kDragon);
    flipBook(look, "dragon_0_", 2, 0.15f);
    // The body and head, not the wing tips: a graze of the wings costs nothing.
    dragon->addBoxCollider2D(world(Vec2{1.2f, 0.8f}), world(Vec2{0.05f, -0.05f}));
    dragon->addScript<DragonSkin>();
    PlayerController& pc = dragon->addScript<PlayerController>();
    dragon->addScript<DestroyOnCon>();
    pc.jumpSpeed = fieldUnits(5);
    pc.movingDownSpeed = fieldUnits(-2.5f);
    pc.bullet = bullet;

    auto muzzle = [&](const std::string& name, Vec3 at) {
        Obj m = createObject(name, dragon);
        m->setLocalPosition(world(at));
        return m;
    };
    // All four at the mouth: the streams of a volley fan out from one spot, and the one
    // that climbs a unit a frame never crosses the straight one.
    pc.bulletPosition = muzzle("bulletPosition", {0.8f, 0.12f, 0});
    pc.bulletPosition1 = muzzle("bulletPosition1", {0.78f, 0.16f, 0});
    pc.bulletPosition2 = muzzle("bulletPosition2", {0.8f, 0.08f, 0});
    pc.bulletPosition3 = muzzle("bulletPosition3", {0.78f, 0.04f, 0});
    pc.gameOverChart = createObject("gameOverChart", dragon);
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
            Obj panel = createObject(std::string(row.texture) + "[" + std::to_string(i) + "]");
            panel->setPosition(
                {kLoopX + fieldUnits(kWidth + kSpacing * float(i)), fieldUnits(row.y), 0});
            // Drawn exactly as wide as the step between panels: the art tiles, so copies side
            // by side join without a seam, and no translucent edges overlap.
            sprite(*panel, row.texture, {kSpacing, kHeight}, kPanels).tile = true;
            panel->addBoxCollider2D(world(Vec2{kWidth, kHeight}));
            panel->addScript<Mover>().moveSpeed = fieldUnits(-row.speed);
        }
    }
    Obj looper = createObject("BGLooper");
    looper->setPosition({kLoopX, 0, 0});
    looper->addBoxCollider2D(world(Vec2{1, 12}));
    looper->addScript<BGLooper>().numBGPanels = kPanelsPerRow;
}

// The in-play HUD: lives and coins at the top left, the score at the top right.
UIHandler& makeHud(Level1Layout& layout, const TemplateRef& life) {
    Obj hud = layout.basicLiveStatisticsParent;
    const Vec2 topLeft{0, 1}, topRight{1, 1}, centre{0.5f, 0.5f};

    image("lifeIcon", hud, topLeft, {70, -60}, {64, 64}, "ui_heart");
    Obj lives = text("lifeCountText", hud, topLeft, {180, -60}, {150, 70}, "x 4", 48,
                     TextAlign::MiddleLeft);
    image("coinIcon", hud, topLeft, {70, -140}, {56, 56}, "ui_coin");
    Obj coins =
        text("coinText", hud, topLeft, {180, -140}, {150, 70}, "X 0", 44, TextAlign::MiddleLeft);
    Obj score =
        text("scoreText", hud, topRight, {-120, -60}, {200, 80}, "0", 56, TextAlign::MiddleRight);
    Obj wave = text("waveCountText", hud, centre, {0, 160}, {600, 90}, "Wave : 0", 64);
    Obj best = text("highScoreText", hud, topRight, {-120, -130}, {300, 60}, "", 32,
                    TextAlign::MiddleRight);
    Obj most =
        text("MaxCoinsText", hud, topLeft, {220, -210}, {300, 60}, "", 32, TextAlign::MiddleLeft);
    Obj over = text("gameOverText", hud, centre, {0, 0}, {800, 140}, "GAME OVER", 96);

    // The HUD object stands where pick-ups enter the play: its life drops come in there.
    Obj holder = createObject("UIHandler", hud);
    holder->setPosition({kEntryX, 0, 0});
    UIHandler& ui = holder->addScript<UIHandler>();
    ui.lifeCountText = lives;
    ui.waveCountText = wave;
    ui.highScoreText = best;
    ui.MaxCoinsText = most;
    ui.gameOverText = over;
    ui.scoreText = score;
    ui.coinText = coins;
    ui.lifeSpawn = life;
    ui.mainCameraRef = layout.cameraRig;
    return ui;
}

Gradient4 gradient(Color topLeft, Color topRight, Color bottomRight, Color bottomLeft) {
    return {true, topLeft, topRight, bottomRight, bottomLeft};
}

// The progress bar across the top: current level, the bar with its block markers, next level.
void makeProgressBar(Level1Layout& layout) {
    Obj handler = createObject("LevelProgressHandler");
    LevelProgressHandler& lp = handler->addScript<LevelProgressHandler>();

    // Low enough that the frame-rate readout across the top of the screen stays clear of it.
    Obj bar =
        kit::element("levelProgressBarParent", layout.canvas, {0.5f, 1}, {0, -110}, {900, 110});
    bar->rect()->layer = CanvasLayer::Hud;
    const Vec2 mid{0.5f, 0.5f};
    const Color gold = Color::rgb(255, 214, 90), amber = Color::rgb(255, 140, 40);
    const Color sky = Color::rgb(120, 220, 255), violet = Color::rgb(170, 110, 255);

    Obj back = image("levelProgressBarUnFillImage", bar, mid, {0, 10}, {640, 40}, "ui_bar");
    back->image()->gradient = gradient(Color::rgb(60, 70, 140, 128), Color::rgb(90, 60, 150, 128),
                                       Color::rgb(40, 30, 90, 128), Color::rgb(30, 40, 100, 128));
    Obj fill = image("levelProgressBarFillImage", bar, mid, {0, 10}, {640, 40}, "ui_bar_fill",
                     Color::rgb(255, 200, 70));
    fill->image()->filled = true;
    fill->image()->fillAmount = 0;

    image("currentLevelBadge", bar, mid, {-390, 10}, {96, 96}, "ui_button_round",
          Color::rgb(40, 44, 90));
    Obj current = text("levelProgressBarCurrentLevelTxt", bar, mid, {-390, 10}, {96, 96}, "1", 35);
    current->text()->gradient = gradient(gold, gold, amber, amber);
    image("nextLevelBadge", bar, mid, {390, 10}, {96, 96}, "ui_button_round",
          Color::rgb(40, 44, 90));
    Obj next = text("levelProgressBarNextLevelTxt", bar, mid, {390, 10}, {96, 96}, "2", 35);
    next->text()->gradient = gradient(sky, sky, violet, violet);
    Obj last = image("lastLevelImage", bar, mid, {390, 10}, {110, 110}, "ui_star");

    lp.levelProgressBarParent = bar;
    lp.levelProgressBarCurrentLevelTxt = current;
    lp.levelProgressBarNextLevelTxt = next;
    lp.levelProgressBarFillImage = fill;
    lp.levelProgressBarUnFillImage = back;
    lp.lastLevelImage = last;

    // Five block markers under the bar, each with its three faces on one spot.
    constexpr int kBlocks = 5;
    for (int i = 0; i < kBlocks; ++i) {
        const Vec2 at{-256.0f + 128.0f * float(i), -32};
        const std::string index = "[" + std::to_string(i) + "]";
        lp.unfilledLevelBlockImages.push_back(image("unfilledLevelBlockImages" + index, bar, mid,
                                                    at, {30, 30}, "ui_step",
                                                    Color::rgb(70, 76, 120)));
        lp.filledLevelBlockImages.push_back(
            image("filledLevelBlockImages" + index, bar, mid, at, {30, 30}, "ui_block"));
        lp.currentLevelBlockImages.push_back(
            image("currentLevelBlockImages" + index, bar, mid, at, {38, 38}, "ui_check"));
    }
}

TemplateRef& latestAlienBullet() {
    static TemplateRef bullet;
    return bullet;
}

}  // namespace

TemplateRef level1AlienBullet() {
    return latestAlienBullet();
}

void buildLevel1Play(Level1Layout& layout) {
    GameplayManager& gm = *layout.gm;

    const Effects fx = makeEffects();
    const TemplateRef bullet = makePlayerBullet(fx);
    latestAlienBullet() = makeAlienBullet();
    const std::vector<TemplateRef> aliens = makeAliens(latestAlienBullet());
    const TemplateRef life = makeLife();

    makePanels();

    gm.mainPlayerDragon = makeDragon(bullet);
    gm.enemySpawn = aliens;
    gm.spawnValues = {kEntryX, 0, 0};
    gm.PlrBltPower = makePowerUp();
    gm.enemySpawnCount = 7;

    Obj coins = createObject("CoinControler");
    coins->setPosition({kEntryX, 0, 0});
    coins->addScript<CoinControler>().Coin = makeCoin();

    // The side spawner stands ready behind the dragon; no play starts its routine, so a new
    // player is never shot at from behind.
    Obj side = createObject("LeftEnemySpawn");
    LeftEnemySpawn& left = side->addScript<LeftEnemySpawn>();
    left.leftEnemyPos = createObject("leftEnemyPos", side);
    left.leftEnemyPos->setPosition(world(Vec3{-10.5f, 1, 0}));
    left.leftEnemy = aliens;

    layout.cameraRig->camera()->halfHeight = fieldUnits(5);
    layout.cameraRig->addScript<CameraShake>().shakeAmount = fieldUnits(0.7f);

    if (!layout.basicLiveStatisticsParent) {
        Obj group = createObject("basicLiveStatisticsParent", layout.canvas);
        RectTransform& r = group->addRect();
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
        layout.basicLiveStatisticsParent = group;
        gm.basicLiveStatisticsParent = group;
    }
    makeHud(layout, life);
    makeProgressBar(layout);
}

}  // namespace zv
