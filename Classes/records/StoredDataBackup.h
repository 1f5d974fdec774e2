// Copies of the game database, and the way back from a damaged or missing one.
//
// Copies live in "backups/" of the writable directory, named
// "new-<sequence>-<YYYYMMDD-HHMMSS>.db" (local time of the copy): the
// sequence orders them even when the clock was moved back, the time tells the
// player which progress a copy holds and when the next copy is due (ten
// minutes after the newest, across launches). Each copy is made with SQLite's
// online backup into a temporary name and then renamed, so a copy is whole or
// absent. Pruning keeps the newest three readable copies and the newest
// readable one that is more than a day older than the newest copy; copies
// that cannot be read with this value key belong to another game and stay.
//
// A restore puts the newest readable copy in place in one step: copied to
// "new.db.restoring", synced, renamed over "new.db", the folder synced. The
// file it replaces is kept beside it first ("new.db.damaged-<time>" or
// "new.db.unreadable-<time>", with its journal). When a new game starts while
// "backups/" holds copies (none of them readable), the folder is kept aside as
// "backups.kept-<time>", so the new game's copies never rotate them out; a
// later restore still looks there. A first start puts an empty database in
// place by rename, so the game itself never leaves an empty "new.db" behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct StoredDataCopy {
    std::string path;
    long sequence = 0;
    std::string time;          // "YYYY-MM-DD HH:MM:SS", local time of the copy
    std::int64_t seconds = 0;  // the same moment, seconds since the epoch
};

enum class RestoreResult {
    Restored,        // the copy is in place of new.db
    NoReadableCopy,  // nothing was changed
    WriteFailed,     // a readable copy exists but could not be put in place
};

struct RestoreOutcome {
    RestoreResult result = RestoreResult::NoReadableCopy;
    StoredDataCopy copy;  // the copy restored
};

class StoredDataBackup {
  public:
    static constexpr std::size_t kKeptCopies = 3;
    static constexpr long kSecondsBetweenCopies = 600;
    static constexpr long kOldCopyAge = 24L * 60 * 60;

    // A copy of new.db now, then pruning; false (logged) when no copy was made.
    static bool backUp();
    // backUp() unless the newest copy is less than ten minutes old (a clock
    // set back before it makes a copy at once). True when a copy was made.
    static bool backUpIfDue();
    // The copies in backups/, newest first.
    static std::vector<StoredDataCopy> copies();
    static std::string backupDirectory();

    // Puts the newest copy that can be read with this value key in place of
    // new.db (from backups/, then from the folders kept aside, then a
    // "new.db.restoring" left by an interrupted restore). A new.db that is
    // there is kept as "new.db.<keptAs>-<time>" first.
    static RestoreOutcome restore(const std::string& keptAs);
    // Moves new.db and its journal aside as "new.db.<keptAs>-<time>". False
    // (logged) when it could not.
    static bool keepAside(const std::string& keptAs);
    // A new game is about to start: backups/ is kept aside when it holds
    // copies. False (logged) when it could not be moved.
    static bool keepBackupsAside();
    // A first start: removes a journal left without its database and puts an
    // empty database in place whole. False (logged, nothing left behind) on
    // failure.
    static bool createEmptyDatabase();
};
