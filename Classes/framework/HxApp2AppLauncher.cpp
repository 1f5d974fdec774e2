#include "HxApp2AppLauncher.h"

#include "GameSettings.h"
#include "GameUtility.h"
#include "HxAdLauncher.h"
#include "HxHostLauncher.h"

bool HxApp2AppLauncher::isInstalled(const std::string& packageId) {
    auto* host = HxHostLauncher::hostFor("isInstalled");
    return host && host->isInstalled(packageId);
}

void HxApp2AppLauncher::openAppStore(const std::string& appId) {
    // App ids come from the server; encoding keeps them inside the query value.
    HxAdLauncher::openURL(GameSettings::getInstance().iosStoreUrl +
                          "?id=" + GameUtility::urlEncode(appId));
}
