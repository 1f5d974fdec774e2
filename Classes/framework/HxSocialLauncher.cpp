#include "framework/HxSocialLauncher.h"

#include "engine/render/Screenshot.h"
#include "framework/HxHostLauncher.h"

namespace {

// False when there is no host to share with.
bool share(const char* operation, const std::string& text, const std::string& url, int kind) {
    auto* host = HxHostLauncher::hostFor(operation);
    if (!host) return false;
    // Without a picture (no running scene, a write error) the post goes out
    // bare; the capture has logged why.
    host->tweet(text, url, kind, engine::saveScreenshot("screenshot.jpg"));
    return true;
}

}  // namespace

void HxSocialLauncher::tweet(const std::string& text, const std::string& url, int kind,
                             engine::Ref* target, const std::function<void(bool)>& done) {
    engine::RefPtr<engine::Ref> keepAlive(target);
    if (share("tweet", text, url, kind) && done) done(true);
}

void HxSocialLauncher::postSNS(const std::string& text, const std::string& url, int kind) {
    share("postSNS", text, url, kind);
}
