// The phone host's services on the desktop.
//
// Non-interactive services are real: AES-SIV crypto with base64 text, the
// build's version, leaderboards in "leaderboards.json", notifications in
// "notifications.json" (and the log), analytics lines in "analytics.jsonl",
// shares in "shares.jsonl", links through the desktop's opener. Files live in
// the engine's writable directory at the time of the call.
//
// Reward movies are an in-game overlay (MovieOverlay) over the running scene
// that counts down kMovieSeconds and then reports the reward and the close;
// one at a time, so canShowMovieRewards is false while one is up, and as
// scarce as an ad network's (MovieAllowance: so many an hour, so many a day).
//
// The store shows an in-game confirmation of the pack with its price
// (StoreDialog) and reports the purchase result; price requests are answered
// from the price table given at construction. Leaderboards show the local
// file's entries in an overlay (LeaderboardOverlay). The exit ad and the
// interstitial are in-game panels with a close button (AdOverlay), one at a
// time. Every panel speaks the words of the DesktopTexts given at
// construction. Answers reach the listener on the main thread, in a later
// frame.
#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "host/Host.h"
#include "host/desktop/AdOverlay.h"
#include "host/desktop/DesktopTexts.h"
#include "host/desktop/MovieAllowance.h"
#include "host/desktop/MovieOverlay.h"

namespace host {

class DesktopHost : public Host {
  public:
    static constexpr int kMovieSeconds = 3;

    // `prices`: product id -> price text shown in the shop. `movieFont`: the
    // bitmap font of the movie countdown and the panels. `texts`: their words.
    // `movies`: how many movies there are.
    explicit DesktopHost(std::map<std::string, std::string> prices = {},
                         std::string movieFont = "LevelUp.fnt", DesktopTexts texts = {},
                         MovieLimits movies = {});
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    std::string aesEncrypt(const std::string& text, const std::string& key) override;
    std::optional<std::string> aesDecrypt(const std::string& text, const std::string& key) override;
    std::string getAppVersion() override;
    void postScore(std::int64_t score, const std::string& board) override;
    void showScore(const std::string& board) override;
    void openURL(const std::string& url) override;
    void showInterstitial(bool show) override;
    void showExitAd() override;
    bool canShowMovieRewards() override;
    void showMovieRewards() override;
    void registerUserNotification() override;
    void pushCreate(int id, std::int64_t seconds, const std::string& text) override;
    void pushKill(int id) override;
    void tweet(const std::string& text, const std::string& url, int kind,
               const std::string& imagePath) override;
    void purchaseItem(const std::string& productId) override;
    void requestPrice(const std::string& productId) override;
    bool isInstalled(const std::string& packageId) override;
    void trackLog(const std::string& category, const std::string& label) override;

  private:
    void movieFinished(bool watched);
    void showAd(const char* captionKey);

    std::map<std::string, std::string> prices_;
    std::string movieFont_;
    MovieAllowance movies_;
    engine::RefPtr<MovieOverlay> movie_;  // while a movie is up
    DesktopTexts texts_;
    engine::RefPtr<AdOverlay> ad_;  // while an ad is up
};

}  // namespace host
