#include "Secrets.h"

#include <sodium.h>

#include <algorithm>

namespace graz::server {

bool initSecrets() {
    return sodium_init() >= 0;
}

std::string randomCode(size_t length) {
    std::string out(length, ' ');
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
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

PasswordHasher::PasswordHasher(long long opsLimit, long long memLimitKib, long long parallel)
    : ops_(static_cast<unsigned long long>(
          std::max<long long>(opsLimit, crypto_pwhash_OPSLIMIT_MIN))),
      memBytes_(
          std::max<size_t>(static_cast<size_t>(memLimitKib) * 1024, crypto_pwhash_MEMLIMIT_MIN)),
      slots_(parallel) {
    decoyHash_ = hash(randomCode(kPasswordLength), std::chrono::hours(1));
}

std::string PasswordHasher::hash(std::string_view password, std::chrono::milliseconds wait) {
    if (!slots_.enter(wait)) return {};
    char out[crypto_pwhash_STRBYTES];
    // A temporary behind `password` lives until the caller's full expression ends,
    // after this call returns.
    // cppcheck-suppress danglingTemporaryLifetime
    int rc = crypto_pwhash_str_alg(out, password.data(), password.size(), ops_, memBytes_,
                                   crypto_pwhash_ALG_ARGON2ID13);
    slots_.leave();
    return rc == 0 ? std::string(out) : std::string();
}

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

}  // namespace graz::server
