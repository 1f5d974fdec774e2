// The application object: configures resources and geometry, picks the
// first scene, and keeps the player's state safe across background and back.
//
// The backends also run the background handler on every way out of the
// program (window closed, SIGTERM, SIGINT, the end of a headless run), so
// leaving saves what going to the background saves. While the field runs it
// saves the same state every 60 s of play as well (autosave()).
#pragma once

#include <functional>
#include <string>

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

    // The player state and the achievements, in one transaction, reported to
    // SaveStatus; what the panels and the menu save. False when nothing was
    // saved (the stored state is then unchanged).
    static bool savePlayerState();
    // What the background handler saves: the field's value (when the field
    // is the running screen) with savePlayerState(); then a backup copy when
    // one is due.
    static bool saveState();
    // Why the game could not start, for the player (the program ends with
    // it); "" when it started.
    static std::string startFailure();
    // True when the last save moment could not write the progress, and what
    // the player is told about it.
    static bool lastSaveFailed();
    static std::string saveFailureText();
    // The field's periodic save: the latest time seen moves to now, then
    // saveState().
    static bool autosave();
};
