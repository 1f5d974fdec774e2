// The application object: configures resources and geometry, picks the
// first scene, and keeps the player's state safe across background and back.
#pragma once

#include <functional>

#include "engine/platform/Application.h"

class GameApplication : public engine::Application {
  public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Set once the master data has been imported and the player state exists;
    // before that there is nothing to save, and touching the player state
    // would create rows that make the import skip its tables.
    static void setDataReady(bool ready);
    static bool isDataReady();
    // Called when the data becomes ready, before the first screen is made
    // (a scripted session sets up its player state there).
    static void setDataReadyHook(std::function<void()> hook);
};
