// Analytics events through the host: categories "ContentView", "Event" and
// "SignUp", each with a label.
#pragma once

#include <string>

class HxTrackerLauncher {
  public:
    static void trackLog(const std::string& category, const std::string& label);
};
