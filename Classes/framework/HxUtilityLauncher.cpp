/*
 * Reads the app version from the host at each call.
 */
#include "framework/HxUtilityLauncher.h"

#include "framework/HxHostLauncher.h"

std::string HxUtilityLauncher::getAppVersion() {
    auto* host = HxHostLauncher::hostFor("getAppVersion");
    return host ? host->getAppVersion() : "";
}
