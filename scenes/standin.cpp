// A small proving-ground scene: a spawner script makes moving colliders from a
// template in a routine and reports their contacts. It stands in for the game's
// scenes until they exist.

#include "platform/log.h"
#include "platform/physics2d.h"
#include "platform/random.h"
#include "platform/scenes.h"
#include "platform/time.h"
#include "scenes/scenes.h"

namespace zv {

namespace {

class Drifter : public Script {
  public:
    float speed = -3;
    void update() override { gameObject().translate({speed * Time::deltaTime(), 0, 0}); }
    void onContact2D(Collider2D& other) override {
        Debug::log(gameObject().name() + " touched " + other.gameObject().name());
    }
};

class Spawner : public Script {
  public:
    TemplateRef rock;
    void start() override { startRoutine(Spawn()); }
    Routine Spawn() {
        for (;;) {
            Obj r = instantiate(rock, {9, float(Random::between(-3, 3)), 0});
            destroy(r, 6);
            co_await wait(0.5f);
        }
    }
};

}  // namespace

std::string registerGameScenes() {
    registerScene("Standin", 0, [] {
        Obj wall = createObject("Wall");
        wall->setPosition({-4, 0, 0});
        wall->addBoxCollider2D({0.5f, 10});
        Obj spawner = createObject("Spawner");
        spawner->addScript<Spawner>().rock = Template::make("Rock", [](GameObject& g) {
            g.setTag("Enemy");
            g.addCircleCollider2D(0.4f);
            g.addScript<Drifter>();
        });
    });
    return "Standin";
}

}  // namespace zv
