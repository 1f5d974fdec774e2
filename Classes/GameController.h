// The controller's shared helpers: the first-start import, the background
// time stamp and the reminder notification.
//
// `initData()` runs once per process start before the first main scene. It
// first checks that the saved game can be read with the current value key;
// when it cannot, it touches nothing, turns the database read-only for the
// rest of the process (so no later save can overwrite it) and returns false;
// start-up then tells the player (text key "DATA_UNREADABLE_ALERT") instead
// of playing on. A damaged file is kept aside and the newest readable backup
// restored ("DATA_RESTORED_ALERT" with the copy's time), or, without one, a
// new game starts ("DATA_DAMAGED_NEW_GAME_ALERT"); start-up shows that
// notice once (takeStartNotice). Then,
// in one transaction, it fills every empty table from its CSV file (a line
// with too few fields, or a monster kind with a zero "earn" or "carry", is
// logged with its file and line and skipped), preloads the music, sounds and
// sprite sheets (a missing file is logged and skipped), creates the player
// state and sets both volumes to the Sound value.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "records/StoredDataCheck.h"

namespace engine {
class Action;
class Layer;
}  // namespace engine

class GameController : public engine::Ref {
  public:
    static GameController* sharedInstance();

    // False when the saved game cannot be read; nothing was changed then.
    bool initData();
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
    StoredDataState recoverDamagedData();
    void importMasterData();
    void preloadAssets();

    std::string startNotice_;
};
