/*
 * Looks up the stored language number first, falls back to the device's list, and hands the
 * winner's code to Text.
 */
#include "state/Languages.h"

#include "platform/store.h"
#include "platform/text.h"
#include "state/SavedKeys.h"

namespace zv::Languages {

const Language& chosen() {
    if (const Language* l = byStored(Store::getInt(SavedKeys::language, kFollowDevice))) return *l;
    return fromDevice(Text::deviceLanguages());
}

void speakChosen() {
    Text::speak(chosen().code);
}

}  // namespace zv::Languages
