// The device's language and platform. On the desktop both come from flags.
#pragma once

#include <string>

namespace engine {

enum class LanguageType { English, Japanese, Other };
enum class Platform { Android, IPhone, IPad, Desktop };

class Device {
  public:
    static LanguageType getCurrentLanguage();
    static void setCurrentLanguage(LanguageType language);
    static Platform getTargetPlatform();
    static void setTargetPlatform(Platform platform);
};

}  // namespace engine
