// Deterministic authenticated encryption of short texts (AES-SIV, RFC 5297)
// with base64 output, as the record store needs it.
//
// Deterministic: the same text and key always give the same cipher text, so
// rows can be found by encrypting a probe. Authenticated: a cipher text that
// was changed, or made under another key, is refused instead of decoding to
// garbage. The key is exactly 32 bytes (two AES-128 halves).
//
// Neither function logs; callers decide what to report (and never the key).
#pragma once

#include <optional>
#include <string>

namespace host {

constexpr std::size_t kValueKeyLength = 32;

// Base64 of tag (16 bytes) followed by the cipher bytes; nullopt when the key
// has the wrong length or the cipher is unavailable.
std::optional<std::string> sealText(const std::string& text, const std::string& key);
// The text, or nullopt when `cipherText` does not authenticate under `key`.
std::optional<std::string> openText(const std::string& cipherText, const std::string& key);

}  // namespace host
