// A copy of the server account (framework/HxServerAccount) in the record
// store, as "SystemParameter" rows "USERID" and "TOKEN" (their values
// encrypted like every stored value, and never part of a takeover), so a
// damaged or lost settings file does not cost the account.
#pragma once

#include <string>

class ServerAccountRecord {
  public:
    // Replaces the account in the settings and in the record store.
    static void store(const std::string& userId, const std::string& token);
    // Once the record store is ready at start: settings without an account
    // (or without its token) take the recorded one (logged); an account only
    // in the settings is recorded. The settings win when both hold a whole
    // account.
    static void keepWithRecords();
};
