// This install's account on the game server: the user id (which players also
// share as their invitation id) and the secret token the server issued with
// it. Both live in the stored user settings, "USERID" in plain text and
// "TOKEN" encrypted with the value key, so the token never sits in the clear.
//
// The record store keeps a copy (records/ServerAccountRecord), so a damaged
// or lost settings file does not cost the account.
#pragma once

#include <string>

class HxServerAccount {
  public:
    // "" when none is stored.
    static std::string getUserId();
    // "" when none is stored or it does not decrypt under the value key.
    static std::string getToken();
    // Replaces both in the settings and writes them at once.
    static void store(const std::string& userId, const std::string& token);
};
