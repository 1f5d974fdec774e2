// Can the saved game be read with the current value key?
//
// Start-up asks this before anything touches "new.db". A database written
// under another key (the settings changed) would otherwise read as zeros and
// then be saved over with them, losing the player's progress. The check opens
// the file read-only and tries to decrypt every stored value of the game's
// tables; it never writes, and never creates the file.
#pragma once

enum class StoredDataState {
    Fresh,       // no database yet: a first start
    Readable,    // every stored value decrypts
    Unreadable,  // not a database, or written under another key
};

class StoredDataCheck {
  public:
    static StoredDataState check();
};
