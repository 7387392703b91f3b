/*
 * Steps both hints through one routine that ends after about 7 s with both hidden.
 */
#include "decor/Tutorial.h"

namespace zv {

Routine Tutorial::tutorialControl() {
    tutorialobj->setActive(true);
    co_await wait(3);
    tutorialobj->setActive(false);
    co_await wait(1);
    titltingobj->setActive(true);
    co_await wait(3);
    titltingobj->setActive(false);
}

}  // namespace zv
