// Local reminder notifications through the host.
#pragma once

#include <string>

class HxLocalPushLauncher {
  public:
    // Notification `id` fires `seconds` from now with `text`; an earlier one
    // with the same id is replaced.
    static void pushCreate(int id, long seconds, const std::string& text);
    static void pushKill(int id);
};
