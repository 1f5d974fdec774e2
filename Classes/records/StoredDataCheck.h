// Can the saved game be read with the current value key?
//
// Start-up asks this before anything else touches "new.db". A database
// written under another key (the settings changed) would otherwise read as
// zeros and then be saved over with them, losing the player's progress.
//
// The check opens the file read-write, so that SQLite rolls back a journal
// left by a process killed in the middle of a write (a read-only connection
// cannot, and would take that file for unreadable), then runs SQLite's
// integrity check and tries to decrypt every stored value of the game's
// tables. Apart from that recovery it never writes, and it never creates the
// file. A lock another process holds is waited for (the busy timeout) and,
// when it stays, reported as such: a busy file is never taken for damage.
// For "new.db" the check also makes sure the game can take the write lock.
#pragma once

#include <string>

enum class StoredDataState {
    Fresh,       // no database yet: a first start
    Readable,    // every stored value decrypts (or there are none yet)
    Unreadable,  // written under another key: refused, left as it is
    Damaged,     // an empty file, not a database, or the integrity check fails
    Locked,      // another process holds a lock on it beyond the busy timeout
    NotAFile,    // a folder, a symbolic link or another non-file: left alone
};

class StoredDataCheck {
  public:
    // "new.db" in the writable directory.
    static StoredDataState check();
    // Any database file, such as a backup copy.
    static StoredDataState checkFile(const std::string& path);
};
