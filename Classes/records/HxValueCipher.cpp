/*
 * Hands texts to HxCryptoLauncher with the value key, which is fetched from the settings on each
 * call and not kept here.
 */
#include "records/HxValueCipher.h"

#include "framework/GameSettings.h"
#include "framework/HxCryptoLauncher.h"

std::string HxValueCipher::encrypt(const std::string& plain) {
    return HxCryptoLauncher::aesEncrypt(plain, GameSettings::getInstance().valueKey);
}

std::optional<std::string> HxValueCipher::decrypt(const std::string& stored) {
    if (stored.empty()) return std::string();
    return HxCryptoLauncher::tryAesDecrypt(stored, GameSettings::getInstance().valueKey);
}
