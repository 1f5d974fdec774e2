// Sharing posts (text, link, screenshot) through the host.
//
// Both operations render the running scene at the window's size into
// "screenshot.jpg" in the writable directory and pass its full path (or "" when
// no picture could be made) to the host. tweet then calls `done(true)` at once;
// `target` is the object the callback belongs to and is kept alive until it
// returns.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"

class HxSocialLauncher {
  public:
    static void tweet(const std::string& text, const std::string& url, int kind,
                      engine::Ref* target, const std::function<void(bool)>& done);
    static void postSNS(const std::string& text, const std::string& url, int kind);
};
