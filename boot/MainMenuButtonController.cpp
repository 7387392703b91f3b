/*
 * Keeps one of two panels active at a time: start and the back handler show the menu, the help
 * handler swaps them.
 */
#include "boot/MainMenuButtonController.h"

namespace zv {

void MainMenuButtonController::start() {
    Mainmenu->setActive(true);
    help->setActive(false);
}

void MainMenuButtonController::OnHelpMenu() {
    help->setActive(true);
    Mainmenu->setActive(false);
}

void MainMenuButtonController::OnBackMenu() {
    Mainmenu->setActive(true);
    help->setActive(false);
}

}  // namespace zv
