#include "gameplay/Comfort.h"

#include <iterator>
#include <string>

#include "platform/log.h"
#include "platform/settings.h"
#include "platform/store.h"
#include "state/SavedKeys.h"

namespace zv {

namespace {
const Comfort::Entry kEntries[] = {
    {SavedKeys::reducedMotion, &Comfort::reducedMotion},
    {SavedKeys::noFlashing, &Comfort::noFlashing},
    {SavedKeys::toggleFlying, &Comfort::toggleFlying},
    {SavedKeys::shapedShots, &Comfort::shapedShots},
};
// Never a stored value: the player has not chosen.
constexpr int kUnchosen = -1;
}  // namespace

const Comfort::Entry* Comfort::entries(std::size_t& count) {
    count = std::size(kEntries);
    return kEntries;
}

void Comfort::load() {
    for (const Entry& e : kEntries) {
        const int stored = Store::getInt(e.key, kUnchosen);
        *e.value = stored == kUnchosen ? Settings::number(e.key, 0, 0, 1) >= 0.5 : stored != 0;
        // For whoever wonders why the game plays differently: which setting, said where.
        if (*e.value)
            Debug::log(std::string("comfort: ") + e.key + " on (" +
                       (stored == kUnchosen ? "from the settings" : "chosen in the game") + ")");
    }
}

void Comfort::set(std::string_view key, bool on) {
    for (const Entry& e : kEntries)
        if (key == e.key) {
            *e.value = on;
            Store::setInt(e.key, on ? 1 : 0);
        }
}

void Comfort::reset() {
    for (const Entry& e : kEntries) *e.value = false;
}

}  // namespace zv
