// Copies of the game database, and the way back from a damaged one.
//
// Copies live in "backups/" of the writable directory, named
// "new-<sequence>-<YYYYMMDD-HHMMSS>.db" (local time of the copy): the
// sequence orders them even when the clock was moved back, the time tells the
// player which progress a copy holds. Each copy is made with SQLite's online
// backup into a temporary name and then renamed, so a copy is whole or
// absent; the newest three are kept.
//
// A damaged "new.db" (see StoredDataCheck) is moved aside with its journal
// as "new.db.damaged-<YYYYMMDD-HHMMSS>" and the newest copy that passes the
// stored-data check is put in its place. A first start puts an empty
// database in place by rename, so the game itself never leaves an empty
// "new.db" behind.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct StoredDataCopy {
    std::string path;
    long sequence = 0;
    std::string time;  // "YYYY-MM-DD HH:MM:SS", local time of the copy
};

class StoredDataBackup {
  public:
    static constexpr std::size_t kKeptCopies = 3;
    static constexpr long kSecondsBetweenCopies = 600;

    // A copy of new.db now; false (logged) when it could not be made.
    static bool backUp();
    // backUp() unless this process made a copy less than ten minutes ago
    // (a clock set back starts the wait again). True when a copy was made.
    static bool backUpIfDue();
    // The copies in backups/, newest first.
    static std::vector<StoredDataCopy> copies();
    static std::string backupDirectory();

    // Moves the damaged new.db and its journal aside and restores the newest
    // copy that can be read. Returns that copy, or a copy with an empty path
    // when none could (new.db is then absent: a new game starts); nothing
    // when the damaged file could not be moved (it is then left as it is).
    static std::optional<StoredDataCopy> restoreAfterDamage();
    // A first start: removes a journal left without its database and puts an
    // empty database in place whole. False (logged) on failure.
    static bool createEmptyDatabase();
};
