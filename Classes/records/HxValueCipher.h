// The value cipher: how every stored value except a row id is encrypted.
//
// All encryption of stored values goes through here, so the key (the game's
// 32-character value key from the settings) and the failure rule live in one
// place.
#pragma once

#include <optional>
#include <string>

class HxValueCipher {
  public:
    static std::string encrypt(const std::string& plain);
    // nullopt when `stored` is not a cipher text made under the value key.
    // "" (a NULL column) decrypts to "".
    static std::optional<std::string> decrypt(const std::string& stored);
};
