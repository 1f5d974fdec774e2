// Ads, reward movies and outward links through the host.
//
// A reward movie keeps one pending HxAdLauncherObject: its node (retained, so
// the callbacks never reach a freed screen) and its two callbacks. A new
// showMovieRewards replaces an earlier pending one. The host then reports
// movieIncentive (reward earned or not) and movieComplete (closed), both on
// the main thread; after onComplete the record is released.
//
// With no host installed each call logs one line; canShowMovieRewards is then
// false and showMovieRewards keeps nothing pending.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

struct HxAdLauncherObject {
    engine::RefPtr<engine::Node> node;
    std::function<void(bool)> onIncentive;
    std::function<void(bool)> onComplete;
};

class HxAdLauncher {
  public:
    static void openURL(const std::string& url);
    static void showInterstitial(bool show);
    static void showExitAd();
    static bool canShowMovieRewards();
    static void showMovieRewards(engine::Node* node, std::function<void(bool)> onIncentive,
                                 std::function<void(bool)> onComplete);

    // The host's callbacks ("reward earned", "movie closed").
    static void movieIncentive(bool earned);
    static void movieComplete(bool shown);
    // True while a movie's callbacks are awaited.
    static bool hasPendingMovie();
};
