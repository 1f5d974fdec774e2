#include "engine/platform/Device.h"

namespace engine {

namespace {
LanguageType gLanguage = LanguageType::English;
Platform gPlatform = Platform::Android;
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

}  // namespace engine
