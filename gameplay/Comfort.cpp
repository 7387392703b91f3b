/*
 * Keeps the comfort values in static fields and moves them between memory, the store and the
 * settings. One table ties each on/off key to its field, so loading, setting and resetting walk
 * the same rows, and the panel reaches them through the same table by row number. The interface
 * size is no switch and takes its own path, checked against the offered sizes both when loaded and
 * when set.
 */
#include "gameplay/Comfort.h"

#include <iterator>
#include <string>

#include "platform/log.h"
#include "platform/settings.h"
#include "platform/store.h"
#include "state/SavedKeys.h"

namespace zv {

namespace {
// The order matters: ComfortPanel uses a row's index here as its switch's index, so a row moved
// here must move there too.
const Comfort::Entry kEntries[] = {
    {SavedKeys::reducedMotion, &Comfort::reducedMotion},
    {SavedKeys::noFlashing, &Comfort::noFlashing},
    {SavedKeys::toggleFlying, &Comfort::toggleFlying},
    {SavedKeys::shapedShots, &Comfort::shapedShots},
};
// Never a stored value: the player has not chosen.
constexpr int kUnchosen = -1;

bool offered(int percent) {
    for (int p : Comfort::kInterfaceScales)
        if (p == percent) return true;
    return false;
}

// The size said in the store, else in the settings; a size not offered (a hand-edited
// settings.ini saying 130) is told to the maintainer and read as 100.
int loadInterfaceScale() {
    const int stored = Store::getInt(SavedKeys::interfaceScale, kUnchosen);
    const bool chosen = stored != kUnchosen;
    // The cast drops a fraction before the check, so 125.9 from the settings counts as 125.
    const int percent =
        chosen ? stored : static_cast<int>(Settings::number(SavedKeys::interfaceScale, 100));
    if (!offered(percent)) {
        Debug::log(std::string("comfort: interfaceScale ") + std::to_string(percent) +
                   " is not 100, 125 or 150; using 100");
        return 100;
    }
    if (percent != 100)
        Debug::log(std::string("comfort: interfaceScale ") + std::to_string(percent) + " (" +
                   (chosen ? "chosen in the game" : "from the settings") + ")");
    return percent;
}
}  // namespace

const Comfort::Entry* Comfort::entries(std::size_t& count) {
    count = std::size(kEntries);
    return kEntries;
}

void Comfort::load() {
    for (const Entry& e : kEntries) {
        // A stored 0 is a choice of off and beats a 1 in the settings; only a missing value falls
        // through to them.
        const int stored = Store::getInt(e.key, kUnchosen);
        *e.value = stored == kUnchosen ? Settings::number(e.key, 0, 0, 1) >= 0.5 : stored != 0;
        // For whoever wonders why the game plays differently: which setting, said where.
        if (*e.value)
            Debug::log(std::string("comfort: ") + e.key + " on (" +
                       (stored == kUnchosen ? "from the settings" : "chosen in the game") + ")");
    }
    interfaceScale = loadInterfaceScale();
}

int Comfort::nextInterfaceScale(int percent) {
    const std::size_t count = std::size(kInterfaceScales);
    // Stops one short of the end so that i + 1 stays inside the array: 100 gives 125, 125 gives
    // 150, while 150 or an unknown size falls out to 100.
    for (std::size_t i = 0; i + 1 < count; ++i)
        if (kInterfaceScales[i] == percent) return kInterfaceScales[i + 1];
    return kInterfaceScales[0];
}

void Comfort::setInterfaceScale(int percent) {
    interfaceScale = offered(percent) ? percent : 100;
    Store::setInt(SavedKeys::interfaceScale, interfaceScale);
}

// A key that matches no row changes nothing and stores nothing.
void Comfort::set(std::string_view key, bool on) {
    for (const Entry& e : kEntries)
        if (key == e.key) {
            *e.value = on;
            Store::setInt(e.key, on ? 1 : 0);
        }
}

void Comfort::reset() {
    // Changes memory only; the stored choices are left as they are.
    for (const Entry& e : kEntries) *e.value = false;
    interfaceScale = 100;
}

}  // namespace zv
