// The ways the bot of --autoplay can play, by name: a table the command line reads too.

#include "app/autoplay.h"

namespace zv::app {
namespace {

// A person's reaction to something seen is 0.2-0.3 s, a finger's timing off by some tens of
// milliseconds. Acting on what it saw late, a bot that weighs danger far ahead dodges
// hazards where they no longer are, and one that weighs less than its reaction ahead sees
// them too late: half a second suits these bots best, a little less the slowest.
constexpr BotModel kModels[] = {
    {kPerfectBot, 0, 0, 1.2f},
    {"quick", 0.20, 0.03, 0.5f},
    {"typical", 0.25, 0.05, 0.5f},
    {"slow", 0.30, 0.08, 0.4f},
};

}  // namespace

std::span<const BotModel> botModels() {
    return kModels;
}

const BotModel* botModel(std::string_view name) {
    for (const BotModel& m : kModels)
        if (m.name == name) return &m;
    return nullptr;
}

}  // namespace zv::app
