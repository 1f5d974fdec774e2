// Encryption of stored values through the host.
//
// aesEncrypt is deterministic (same text and key, same result) and gives
// printable ASCII without a single quote; aesDecrypt(aesEncrypt(t, key), key)
// is t for every t, the empty text included. The key is the game's
// 32-character value key.
//
// Failure values: aesEncrypt gives "" when no host is installed or the key is
// unusable. aesDecrypt gives "" when the text does not authenticate under the
// key (tampered, or written with another key) and logs one line without the
// value or the key. Because "" is also a valid plain text, code that must tell
// the two apart (detecting a database written under another key) uses
// tryAesDecrypt, which reports the failure instead and logs nothing.
#pragma once

#include <optional>
#include <string>

class HxCryptoLauncher {
  public:
    static std::string aesEncrypt(const std::string& text, const std::string& key);
    static std::string aesDecrypt(const std::string& text, const std::string& key);
    // nullopt when `text` does not authenticate under `key` (or no host).
    static std::optional<std::string> tryAesDecrypt(const std::string& text,
                                                    const std::string& key);
};
