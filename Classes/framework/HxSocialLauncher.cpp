#include "HxSocialLauncher.h"

#include "HxHostLauncher.h"
#include "engine/platform/FileUtils.h"

namespace {

// False when there is no host to share with.
bool share(const char* operation, const std::string& text, const std::string& url, int kind) {
    auto* host = HxHostLauncher::hostFor(operation);
    if (!host) return false;
    const std::string imagePath =
        engine::FileUtils::getInstance().getWritablePath() + "screenshot.jpg";
    host->tweet(text, url, kind, imagePath);
    return true;
}

}  // namespace

void HxSocialLauncher::tweet(const std::string& text, const std::string& url, int kind,
                             engine::Ref* target, std::function<void(bool)> done) {
    engine::RefPtr<engine::Ref> keepAlive(target);
    if (share("tweet", text, url, kind) && done) done(true);
}

void HxSocialLauncher::postSNS(const std::string& text, const std::string& url, int kind) {
    share("postSNS", text, url, kind);
}
