// An all-or-nothing scope over one database file.
//
// While an HxTransaction is alive, every manager working on the same file
// shares its one open connection and all their writes belong to one SQLite
// transaction: `commit()` makes them visible together; leaving the scope
// without a successful commit rolls every one of them back, so a crash or a
// failed statement leaves the file as it was before the scope.
//
//     HxTransaction transaction("new.db");
//     ... managers save rows ...
//     if (!ok) transaction.fail();
//     return transaction.commit();
//
// A scope opened while another one on the same file is alive joins it: its
// commit does nothing, and its failure (fail(), or leaving without commit)
// makes the outer commit roll back and report false.
#pragma once

#include <string>

struct sqlite3;

class HxTransaction {
  public:
    explicit HxTransaction(const std::string& fileName);
    ~HxTransaction();
    HxTransaction(const HxTransaction&) = delete;
    HxTransaction& operator=(const HxTransaction&) = delete;

    // False when the file could not be opened or the transaction not begun.
    bool isActive() const { return active_; }
    // True for the scope that began the transaction (its commit writes).
    bool isOutermost() const { return owner_; }
    // Marks the scope as failed; it will roll back.
    void fail();
    // True when the writes of the scope are in the file (or, for a joined
    // scope, when nothing has failed so far).
    bool commit();

    // The shared connection of the open transaction on `path`, or null.
    static sqlite3* connectionFor(const std::string& path);
    // Tables seen to exist during the open transaction on `path`, so that the
    // managers made inside it check each table once.
    static bool knowsTable(const std::string& path, const std::string& table);
    static void noteTable(const std::string& path, const std::string& table);

  private:
    void finish(bool keep);

    std::string path_;
    bool active_ = false;
    bool owner_ = false;
    bool finished_ = false;
    bool committed_ = false;
};
