#include "HxApp2AppLauncher.h"

#include <cctype>

#include "GameSettings.h"
#include "HxAdLauncher.h"
#include "HxHostLauncher.h"

namespace {

// App ids come from the server; encoding keeps them inside the query value.
std::string encodeQueryValue(const std::string& value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

}  // namespace

bool HxApp2AppLauncher::isInstalled(const std::string& packageId) {
    auto* host = HxHostLauncher::hostFor("isInstalled");
    return host && host->isInstalled(packageId);
}

void HxApp2AppLauncher::openAppStore(const std::string& appId) {
    HxAdLauncher::openURL(GameSettings::getInstance().iosStoreUrl +
                          "?id=" + encodeQueryValue(appId));
}
