/*
 * Initialises analytics from the enable hook, so switching the object on triggers it.
 */
#include "boot/AnalyticsStartup.h"

#include "platform/analytics.h"

namespace zv {

void AnalyticsStartup::onEnable() {
    Analytics::initialise();
}

}  // namespace zv
