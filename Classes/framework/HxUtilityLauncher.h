// Device utilities through the host.
#pragma once

#include <string>

class HxUtilityLauncher {
  public:
    // The app's version name, leading part a decimal number ("1.2"); "" with
    // no host.
    static std::string getAppVersion();
};
