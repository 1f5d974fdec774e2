/*
 * Holds the device's language and platform as plain process-wide values, with English and Android
 * until a setter runs, and translates languages to and from two-letter codes through one table.
 */
#include "engine/platform/Device.h"

#include <utility>

namespace engine {

namespace {
// There is no lock here, so a setter must not run while another thread reads.
LanguageType gLanguage = LanguageType::English;
Platform gPlatform = Platform::Android;

constexpr std::pair<LanguageType, const char*> kCodes[] = {
    {LanguageType::English, "en"},   {LanguageType::Chinese, "zh"},
    {LanguageType::French, "fr"},    {LanguageType::Italian, "it"},
    {LanguageType::German, "de"},    {LanguageType::Spanish, "es"},
    {LanguageType::Dutch, "nl"},     {LanguageType::Russian, "ru"},
    {LanguageType::Korean, "ko"},    {LanguageType::Japanese, "ja"},
    {LanguageType::Hungarian, "hu"}, {LanguageType::Portuguese, "pt"},
    {LanguageType::Arabic, "ar"},
};
}  // namespace

LanguageType Device::getCurrentLanguage() {
    return gLanguage;
}
void Device::setCurrentLanguage(LanguageType language) {
    gLanguage = language;
}
Platform Device::getTargetPlatform() {
    return gPlatform;
}
void Device::setTargetPlatform(Platform platform) {
    gPlatform = platform;
}

// A language with no row in the table, such as Other, gives an empty string.
std::string languageCode(LanguageType language) {
    for (const auto& [type, code] : kCodes)
        if (type == language) return code;
    return "";
}

// The match is exact and case-sensitive: "en" is found, while "EN" and "en-US" give nullopt.
std::optional<LanguageType> languageFromCode(const std::string& code) {
    for (const auto& [type, name] : kCodes)
        if (code == name) return type;
    return std::nullopt;
}

}  // namespace engine
