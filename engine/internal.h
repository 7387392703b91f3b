#pragma once
// Inside the engine: Engine::Impl puts together the modules that each own a part of the
// engine's state (engine/world.h, routines.h, scenes.h, clock.h, rng.h, contacts.h,
// tween.h, audio.h, services.h, ui.h, focus.h).

#include "engine/access.h"
#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/contacts.h"
#include "engine/delivery.h"
#include "engine/engine.h"
#include "engine/focus.h"
#include "engine/rng.h"
#include "engine/routines.h"
#include "engine/scenes.h"
#include "engine/services.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace zv {

struct engine::Engine::Impl {
    explicit Impl(Engine& e)
        : engine(e), routines(clock), world(e, routines), scenes(e, world, clock) {}
    Engine& engine;
    Clock clock;
    Rng rng;
    Scheduler routines;
    World world;
    SceneLoads scenes;
    Contacts contacts;
    Tweens tweens;
    AudioState audio;
    AdEvents ads;
    ProbeTimeout probeTimeout;
    StoreLedger storeLedger;
    Pointer pointer;
    GuiLabels guiLabels;
    Focus focus;
};

namespace engine {
inline Engine::Impl& impl() {
    return Engine::current().impl();
}
}  // namespace engine

}  // namespace zv
