// The controller's shared helpers: the first-start import, the background
// time stamp and the reminder notification.
//
// `initData()` runs once per process start before the first main scene. It
// first checks that the saved game can be read with the current value key.
// A damaged, missing or unreadable file gives way to the newest backup this
// key can read ("DATA_RESTORED_ALERT", "DATA_MISSING_RESTORED_ALERT",
// "DATA_OTHER_KEY_RESTORED_ALERT", each with the copy's time; the file it
// replaces is kept aside). Without such a copy a damaged file is kept aside
// and a new game starts ("DATA_DAMAGED_NEW_GAME_ALERT"), and a file of another
// key is refused: initData touches nothing, turns the database read-only for
// the rest of the process (so no later save can overwrite it) and returns
// false; start-up then shows "DATA_UNREADABLE_ALERT" instead of playing on.
// Start-up shows a notice once (takeStartNotice). A start that cannot go on
// (the file locked by another process, not a file, or what the start must
// write could not be written) returns false with startFailure() set and
// leaves the files as they were. Then,
// in one transaction, it fills every empty table from its CSV file (a line
// with too few fields, or a monster kind with a zero "earn" or "carry", is
// logged with its file and line and skipped), preloads the music, sounds and
// sprite sheets (a missing file is logged and skipped), creates the player
// state and sets both volumes to the Sound value.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "records/StoredDataBackup.h"
#include "records/StoredDataCheck.h"

namespace engine {
class Action;
class Layer;
}  // namespace engine

class GameController : public engine::Ref {
  public:
    static GameController* sharedInstance();

    // False when the game cannot start: the saved game cannot be read, or
    // startFailure() says why; nothing was changed then.
    bool initData();
    // Why the last initData() could not start the game, for the player; ""
    // when it started or refused an unreadable saved game.
    const std::string& startFailure() const { return startFailure_; }
    // The notice about a damaged saved game for the player, once; then "".
    std::string takeStartNotice();
    // DataKeeper AppBGTime := now, and the latest time seen moves up to it
    // (in memory); a clock seen behind them rebases them first
    // (GameCalculator::rebaseIfClockBehind).
    void setAppBgTime();
    // Schedules notification 1 for when the next monster kind becomes
    // affordable, if that is 10 seconds or more away.
    void setLocalPush();
    // Cancels notification 1.
    void removeLocalPush();
    // An alert view over `layer` (z 999), as HxAlertView::showAlert.
    void showAlert(engine::Action* okAction, engine::Action* cancelAction, engine::Layer* layer,
                   const char* text, int alertType);
    // Touch of `layer`, and of its menus and their image items, on or off.
    void setControll(bool enabled, engine::Layer* layer);

  private:
    GameController() = default;
    // A damaged, foreign or missing file: a restore, a new game or a refusal.
    StoredDataState recoverStoredData(StoredDataState state);
    bool failStart(const char* key = "DATA_WRITE_FAILED_ALERT");
    void noteRestored(const char* key, const StoredDataCopy& copy);
    bool importMasterData();
    void preloadAssets();

    std::string startNotice_;
    std::string startFailure_;
};
