#pragma once
// The engine's construction: Engine::Impl makes the modules that each own a share of the
// engine's state, each given the few others it uses. Only engine/engine.cpp includes this.

#include "engine/ads.h"
#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/contacts.h"
#include "engine/draw.h"
#include "engine/engine.h"
#include "engine/focus.h"
#include "engine/rng.h"
#include "engine/routines.h"
#include "engine/scenes.h"
#include "engine/store.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/web_client.h"
#include "engine/world.h"

namespace zv {

struct engine::Engine::Impl {
    explicit Impl(Engine& e)
        : routines(clock),
          world(e.trace(), routines),
          scenes(e.trace(), world, clock),
          contacts(world),
          tweens(rng),
          storeLedger(e.trace(), e.backend()),
          ui(e.viewport()),
          pointer(world, ui),
          focus(world, ui, pointer),
          drawing(world, ui, focus, guiLabels, clock, e.viewport()) {}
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
    UiLayout ui;
    Pointer pointer;
    GuiLabels guiLabels;
    Focus focus;
    Drawing drawing;
};

}  // namespace zv
