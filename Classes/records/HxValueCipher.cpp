#include "HxValueCipher.h"

#include "GameSettings.h"
#include "HxCryptoLauncher.h"

std::string HxValueCipher::encrypt(const std::string& plain) {
    return HxCryptoLauncher::aesEncrypt(plain, GameSettings::getInstance().valueKey);
}

std::optional<std::string> HxValueCipher::decrypt(const std::string& stored) {
    if (stored.empty()) return std::string();
    return HxCryptoLauncher::tryAesDecrypt(stored, GameSettings::getInstance().valueKey);
}
