/*
 * Hides the pause menu until ButtonControler::OnPause() shows it.
 */
#include "audio/PauseMenuButtons.h"

namespace zv {

void PauseMenuButtons::start() {
    pauseMenuButtons->setActive(false);
}

}  // namespace zv
