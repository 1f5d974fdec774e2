/*
 * Makes random codes, tokens and salts, hashes tokens and passwords, and seals a secret under a
 * key, all through libsodium. Binary values leave as hex, so they can be kept as plain text. A
 * salt from newKeySalt feeds deriveKey, whose result has the length that seal and unseal ask for.
 * Every Argon2 run passes through the one FairGate in PasswordHasher, which bounds how many work
 * areas exist at once.
 */
#include "Secrets.h"

#include <sodium.h>

#include <algorithm>

#include "Log.h"

namespace graz::server {

bool initSecrets() {
    return sodium_init() >= 0;
}

std::string randomCode(size_t length) {
    std::string out(length, ' ');
    // randombytes_uniform gives each of the 31 characters the same chance. A random byte modulo 31
    // would not: 256 = 8 * 31 + 8, so the first eight would come up more often.
    for (char& c : out) c = kUnambiguousAlphabet[randombytes_uniform(kUnambiguousAlphabet.size())];
    return out;
}

std::string randomToken() {
    unsigned char raw[32];
    randombytes_buf(raw, sizeof raw);
    char hex[sizeof raw * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
    sodium_memzero(raw, sizeof raw);
    return hex;
}

std::string tokenHash(std::string_view token) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(token.data()), token.size());
    char hex[sizeof digest * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

bool constantTimeEquals(std::string_view a, std::string_view b) {
    // sodium_memcmp reads a.size() bytes from both sides, so the sizes have to match first. Its
    // running time does not depend on where the contents differ.
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string newKeySalt() {
    unsigned char raw[crypto_pwhash_SALTBYTES];
    randombytes_buf(raw, sizeof raw);
    char hex[sizeof raw * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
    return hex;
}

std::string seal(std::string_view secret, std::string_view key) {
    if (key.size() != crypto_secretbox_KEYBYTES) return {};
    // Layout is nonce, then MAC, then ciphertext as long as the secret: 24 + 16 + 64 = 104 bytes
    // for a token of randomToken, 208 hex digits.
    std::string box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + secret.size(), '\0');
    auto* out = reinterpret_cast<unsigned char*>(box.data());
    randombytes_buf(out, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), out,
                          reinterpret_cast<const unsigned char*>(key.data()));
    // sodium_bin2hex also writes a closing NUL, which needs the extra byte and is popped
    // afterwards.
    std::string hex(box.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), out, box.size());
    hex.pop_back();
    return hex;
}

// *secret is written only after the MAC has checked out; a wrong key, damaged text or bad hex
// leaves it as it was.
bool unseal(std::string_view sealed, std::string_view key, std::string* secret) {
    std::string box(sealed.size() / 2, '\0');
    size_t length = 0;
    if (key.size() != crypto_secretbox_KEYBYTES ||
        sodium_hex2bin(reinterpret_cast<unsigned char*>(box.data()), box.size(), sealed.data(),
                       sealed.size(), nullptr, &length, nullptr) != 0 ||
        length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return false;
    const auto* in = reinterpret_cast<const unsigned char*>(box.data());
    // The length test above keeps this subtraction from wrapping below zero.
    std::string plain(length - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   in + crypto_secretbox_NONCEBYTES,
                                   length - crypto_secretbox_NONCEBYTES, in,
                                   reinterpret_cast<const unsigned char*>(key.data())) != 0)
        return false;
    *secret = std::move(plain);
    return true;
}

PasswordHasher::PasswordHasher(long long opsLimit, long long memLimitKib, long long parallel)
    : ops_(static_cast<unsigned long long>(
          std::max<long long>(opsLimit, crypto_pwhash_OPSLIMIT_MIN))),
      memBytes_(
          std::max<size_t>(static_cast<size_t>(memLimitKib) * 1024, crypto_pwhash_MEMLIMIT_MIN)),
      slots_(parallel) {
    // Comes last because hash needs the limits and the gate. The decoy carries the same limits as
    // newly made hashes, so checking it costs as much as checking one of them.
    decoyHash_ = hash(randomCode(kPasswordLength), std::chrono::hours(1));
}

std::string PasswordHasher::hash(std::string_view password, std::chrono::milliseconds wait) {
    if (!slots_.enter(wait)) {
        logLine("argon2 hash: no free slot within %lld ms", static_cast<long long>(wait.count()));
        return {};
    }
    char out[crypto_pwhash_STRBYTES];
    // A temporary behind `password` lives until the caller's full expression ends,
    // after this call returns.
    // cppcheck-suppress danglingTemporaryLifetime
    int rc = crypto_pwhash_str_alg(out, password.data(), password.size(), ops_, memBytes_,
                                   crypto_pwhash_ALG_ARGON2ID13);
    slots_.leave();
    if (rc != 0) {
        logLine("argon2 hash failed (%zu KiB work area)", memBytes_ / 1024);
        return {};
    }
    return out;
}

// The salt and limits come from the stored hash, so hashes made under earlier limits still verify.
// Busy means the password was not looked at.
PasswordHasher::Outcome PasswordHasher::verify(std::string_view storedHash,
                                               std::string_view password,
                                               std::chrono::milliseconds wait) {
    std::string stored(storedHash);  // libsodium wants a NUL-terminated string
    if (!slots_.enter(wait)) return Outcome::Busy;
    int rc = crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size());
    slots_.leave();
    return rc == 0 ? Outcome::Match : Outcome::NoMatch;
}

void PasswordHasher::verifyDecoy(std::string_view password, std::chrono::milliseconds wait) {
    verify(decoyHash_, password, wait);
}

// The key depends on ops_ and memBytes_ as well as on password and salt: after a change of either
// limit the same password gives another key, and text sealed under the old one no longer opens.
std::string PasswordHasher::deriveKey(std::string_view password, std::string_view salt,
                                      std::chrono::milliseconds wait) {
    unsigned char raw[crypto_pwhash_SALTBYTES];
    size_t length = 0;
    if (sodium_hex2bin(raw, sizeof raw, salt.data(), salt.size(), nullptr, &length, nullptr) != 0 ||
        length != sizeof raw)
        return {};
    if (!slots_.enter(wait)) return {};
    std::string key(crypto_secretbox_KEYBYTES, '\0');
    int rc =
        crypto_pwhash(reinterpret_cast<unsigned char*>(key.data()), key.size(), password.data(),
                      password.size(), raw, ops_, memBytes_, crypto_pwhash_ALG_ARGON2ID13);
    slots_.leave();
    return rc == 0 ? key : std::string();
}

}  // namespace graz::server
