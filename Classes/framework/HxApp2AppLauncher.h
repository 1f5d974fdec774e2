// Partner apps through the host.
#pragma once

#include <string>

class HxApp2AppLauncher {
  public:
    // False with no host.
    static bool isInstalled(const std::string& packageId);
    // Opens the store page of `appId`: the configured store page with the
    // query key "id" (percent-encoded).
    static void openAppStore(const std::string& appId);
};
