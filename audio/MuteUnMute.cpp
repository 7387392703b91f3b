/*
 * Hides the unmute button when the scene starts.
 */
#include "audio/MuteUnMute.h"

namespace zv {

void MuteUnMute::start() {
    UnMute->setActive(false);
}

}  // namespace zv
