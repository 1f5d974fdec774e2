/*
 * Asks the host to register for notifications, and does nothing when there is no host.
 */
#include "framework/HxPushLauncher.h"

#include "framework/HxHostLauncher.h"

void HxPushLauncher::registerUserNotification() {
    if (auto* host = HxHostLauncher::hostFor("registerUserNotification")) {
        host->registerUserNotification();
    }
}
