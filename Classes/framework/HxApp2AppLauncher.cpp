#include "framework/HxApp2AppLauncher.h"

#include "GameUtility.h"
#include "framework/GameSettings.h"
#include "framework/HxAdLauncher.h"
#include "framework/HxHostLauncher.h"

bool HxApp2AppLauncher::isInstalled(const std::string& packageId) {
    auto* host = HxHostLauncher::hostFor("isInstalled");
    return host && host->isInstalled(packageId);
}

void HxApp2AppLauncher::openAppStore(const std::string& appId) {
    // App ids come from the server; encoding keeps them inside the query value.
    HxAdLauncher::openURL(GameSettings::getInstance().iosStoreUrl +
                          "?id=" + GameUtility::urlEncode(appId));
}
