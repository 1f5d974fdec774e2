// Whether the player's progress reaches the file, and telling the player
// when it does not.
//
// Every save moment reports its outcome here. A failed save leaves the state
// in memory, and the next save moment writes all of it again. The player is
// told once per run of failures, with an alert over the running screen: at
// once when the file cannot be written ("SAVE_FAILED_ALERT": a full disk, a
// read-only or vanished folder), and when another program's lock has kept
// every save out for a minute or more ("SAVE_LOCKED_ALERT"). The program's
// exit status reports a last save that failed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class SaveStatus {
  public:
    static constexpr std::int64_t kLockPatienceSeconds = 60;

    // Records one save moment and tells the player when that is due; returns
    // `saved`.
    static bool note(bool saved);
    static bool lastSaveFailed();
    // What the player is told about the failing saves.
    static std::string failureText();

  private:
    static SaveStatus& state();

    std::optional<std::int64_t> failingSince_;
    bool told_ = false;
    bool lockOnly_ = true;  // every failure of the run was another program's lock
};
