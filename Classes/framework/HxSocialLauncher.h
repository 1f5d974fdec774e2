// Sharing posts (text, link, screenshot) through the host.
//
// Both operations pass the full path of "screenshot.jpg" in the writable
// directory as the picture to attach. tweet then calls `done(true)` at once;
// `target` is the object the callback belongs to and is kept alive until it
// returns.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"

class HxSocialLauncher {
  public:
    static void tweet(const std::string& text, const std::string& url, int kind,
                      engine::Ref* target, std::function<void(bool)> done);
    static void postSNS(const std::string& text, const std::string& url, int kind);
};
