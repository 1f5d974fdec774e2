/*
 * Forwards ad and link calls to the installed host and holds the one record that ties a reward
 * movie's start to its later answers. showMovieRewards fills the record, movieIncentive reads it
 * and leaves it in place, and movieComplete empties it. An incentive report therefore has to
 * arrive before the completion to reach its callback.
 */
#include "framework/HxAdLauncher.h"

#include <optional>

#include "framework/HxHostLauncher.h"

namespace {

std::optional<HxAdLauncherObject>& pendingMovie() {
    static std::optional<HxAdLauncherObject> pending;
    return pending;
}

}  // namespace

void HxAdLauncher::openURL(const std::string& url) {
    if (auto* host = HxHostLauncher::hostFor("openURL")) host->openURL(url);
}

void HxAdLauncher::showInterstitial(bool show) {
    if (auto* host = HxHostLauncher::hostFor("showInterstitial")) host->showInterstitial(show);
}

void HxAdLauncher::showExitAd() {
    if (auto* host = HxHostLauncher::hostFor("showExitAd")) host->showExitAd();
}

bool HxAdLauncher::canShowMovieRewards() {
    auto* host = HxHostLauncher::hostFor("canShowMovieRewards");
    return host && host->canShowMovieRewards();
}

void HxAdLauncher::showMovieRewards(engine::Node* node, std::function<void(bool)> onIncentive,
                                    std::function<void(bool)> onComplete) {
    auto* host = HxHostLauncher::hostFor("showMovieRewards");
    if (!host) return;
    // Stored before the host is asked, so a host that answers from inside its showMovieRewards
    // already finds the callbacks.
    pendingMovie() = HxAdLauncherObject{node, std::move(onIncentive), std::move(onComplete)};
    host->showMovieRewards();
}

void HxAdLauncher::movieIncentive(bool earned) {
    auto& pending = pendingMovie();
    if (pending && pending->onIncentive) pending->onIncentive(earned);
}

void HxAdLauncher::movieComplete(bool shown) {
    // Taken out first: the callback may start the next movie.
    auto finished = std::exchange(pendingMovie(), std::nullopt);
    // A second completion finds the slot empty and does nothing.
    if (finished && finished->onComplete) finished->onComplete(shown);
}

bool HxAdLauncher::hasPendingMovie() {
    return pendingMovie().has_value();
}
