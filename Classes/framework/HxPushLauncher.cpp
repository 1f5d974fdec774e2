#include "HxPushLauncher.h"

#include "HxHostLauncher.h"

void HxPushLauncher::registerUserNotification() {
    if (auto* host = HxHostLauncher::hostFor("registerUserNotification")) {
        host->registerUserNotification();
    }
}
