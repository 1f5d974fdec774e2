// This install's account on the game server: the user id (which players also
// share as their invitation id) and the secret token the server issued with
// it. Both live in the stored user settings, "USERID" in plain text and
// "TOKEN" encrypted with the value key, so the token never sits in the clear.
//
// A copy of both is kept in the record store, as "SystemParameter" rows of
// the same names (their values encrypted like every stored value, and never
// part of a takeover), so a damaged or lost settings file does not cost the
// account: keepWithRecords() at start brings it back.
#pragma once

#include <string>

class HxServerAccount {
  public:
    // "" when none is stored.
    static std::string getUserId();
    // "" when none is stored or it does not decrypt under the value key.
    static std::string getToken();
    // Replaces both and writes them to storage at once (settings and records).
    static void store(const std::string& userId, const std::string& token);
    // Once the record store is ready at start: settings without an account
    // (or without its token) take the recorded one (logged); an account only
    // in the settings is recorded. The settings win when both hold a whole
    // account.
    static void keepWithRecords();
};
