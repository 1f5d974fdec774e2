// The device's language and platform. On the desktop both come from flags.
#pragma once

#include <optional>
#include <string>

namespace engine {

enum class LanguageType {
    English,
    Chinese,
    French,
    Italian,
    German,
    Spanish,
    Dutch,
    Russian,
    Korean,
    Japanese,
    Hungarian,
    Portuguese,
    Arabic,
    Other
};
enum class Platform { Android, IPhone, IPad, Desktop };

class Device {
  public:
    static LanguageType getCurrentLanguage();
    static void setCurrentLanguage(LanguageType language);
    static Platform getTargetPlatform();
    static void setTargetPlatform(Platform platform);
};

// ISO 639-1 codes of the languages above ("" for Other), and back.
std::string languageCode(LanguageType language);
std::optional<LanguageType> languageFromCode(const std::string& code);

}  // namespace engine
