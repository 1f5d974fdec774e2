// Random identifiers and secrets, and the one-way forms the store keeps.
// Every function needs sodium_init() to have run (initSecrets does it).
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "FairGate.h"

namespace graz::server {

// False when libsodium cannot start; nothing else here may be used then.
bool initSecrets();

// The alphabet of user ids and passwords: no 0/O, 1/I/L, so a player can
// type what another one reads out.
inline constexpr std::string_view kUnambiguousAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
inline constexpr size_t kUserIdLength = 8;
inline constexpr size_t kPasswordLength = 10;

std::string randomCode(size_t length);          // uniform over kUnambiguousAlphabet
std::string randomToken();                      // 256 random bits as 64 hex digits
std::string tokenHash(std::string_view token);  // SHA-256, hex
bool constantTimeEquals(std::string_view a, std::string_view b);

std::string newKeySalt();  // random, as hex

// A secret kept under a 32-byte key (authenticated encryption), as hex, and
// back; false when the key is not the one it was sealed with.
std::string seal(std::string_view secret, std::string_view key);
bool unseal(std::string_view sealed, std::string_view key, std::string* secret);

// Argon2id with fixed limits; at most `parallel` hash or verify calls run at
// once (each takes memLimitKib of memory), the rest wait their turn for up
// to `wait`.
class PasswordHasher {
  public:
    PasswordHasher(long long opsLimit, long long memLimitKib, long long parallel);

    enum class Outcome { Match, NoMatch, Busy };
    // Empty string when no slot freed up in time or hashing failed.
    std::string hash(std::string_view password, std::chrono::milliseconds wait);
    Outcome verify(std::string_view storedHash, std::string_view password,
                   std::chrono::milliseconds wait);
    // Runs a verify whose answer is thrown away, so an unknown account costs
    // the same time as a wrong password.
    void verifyDecoy(std::string_view password, std::chrono::milliseconds wait);
    // A 32-byte key from the password and a salt of newKeySalt() (Argon2id,
    // the same limits and turns); empty when busy or failed.
    std::string deriveKey(std::string_view password, std::string_view salt,
                          std::chrono::milliseconds wait);

  private:
    unsigned long long ops_;
    size_t memBytes_;
    FairGate slots_;
    std::string decoyHash_;
};

}  // namespace graz::server
