/*
 * Passes text and key to the host's cipher and shapes how failure reaches the caller. The two
 * string versions flatten it to an empty string, while tryAesDecrypt hands on the host's optional
 * unchanged.
 */
#include "framework/HxCryptoLauncher.h"

#include "engine/base/Log.h"
#include "framework/HxHostLauncher.h"

std::string HxCryptoLauncher::aesEncrypt(const std::string& text, const std::string& key) {
    host::Host* host = HxHostLauncher::hostFor("aesEncrypt");
    if (!host) return "";
    std::string cipher = host->aesEncrypt(text, key);
    if (cipher.empty()) engine::log("aesEncrypt failed: the value key is unusable");
    return cipher;
}

std::string HxCryptoLauncher::aesDecrypt(const std::string& text, const std::string& key) {
    host::Host* host = HxHostLauncher::hostFor("aesDecrypt");
    if (!host) return "";
    auto plain = host->aesDecrypt(text, key);
    // Only an empty optional counts as failure; one that holds "" is a real empty text and is
    // returned without a log line.
    if (!plain) {
        engine::log("aesDecrypt failed: a stored value does not match the value key");
        return "";
    }
    return *plain;
}

std::optional<std::string> HxCryptoLauncher::tryAesDecrypt(const std::string& text,
                                                           const std::string& key) {
    host::Host* host = HxHostLauncher::hostFor("aesDecrypt");
    if (!host) return std::nullopt;
    return host->aesDecrypt(text, key);
}
