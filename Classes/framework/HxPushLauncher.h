// Permission for notifications through the host.
#pragma once

class HxPushLauncher {
  public:
    static void registerUserNotification();
};
