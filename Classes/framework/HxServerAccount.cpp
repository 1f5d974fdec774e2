/*
 * Keeps the user id and token in the user settings, sealing the token on store() and opening it on
 * each getToken().
 */
#include "framework/HxServerAccount.h"

#include "engine/platform/UserDefault.h"
#include "framework/GameSettings.h"
#include "framework/HxCryptoLauncher.h"

namespace {
constexpr const char* kUserIdKey = "USERID";
constexpr const char* kTokenKey = "TOKEN";
}  // namespace

std::string HxServerAccount::getUserId() {
    return engine::UserDefault::getInstance().getStringForKey(kUserIdKey);
}

std::string HxServerAccount::getToken() {
    std::string sealed = engine::UserDefault::getInstance().getStringForKey(kTokenKey);
    if (sealed.empty()) return "";
    // A failed decryption looks the same to callers as no token.
    return HxCryptoLauncher::tryAesDecrypt(sealed, GameSettings::getInstance().valueKey)
        .value_or("");
}

void HxServerAccount::store(const std::string& userId, const std::string& token) {
    auto& settings = engine::UserDefault::getInstance();
    settings.setStringForKey(kUserIdKey, userId);
    // An empty token is stored as "" without encryption, so getToken() reports none; store("", "")
    // thus clears the account.
    std::string sealed =
        token.empty() ? ""
                      : HxCryptoLauncher::aesEncrypt(token, GameSettings::getInstance().valueKey);
    settings.setStringForKey(kTokenKey, sealed);
    settings.flush();
}
