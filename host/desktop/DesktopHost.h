// The phone host's services on the desktop.
//
// Non-interactive services are real: AES-SIV crypto with base64 text, the
// build's version, leaderboards in "leaderboards.json", notifications in
// "notifications.json" (and the log), analytics lines in "analytics.jsonl",
// shares in "shares.jsonl", links through the desktop's opener. Files live in
// the engine's writable directory at the time of the call.
//
// Not available yet (they need in-game screens): reward movies
// (canShowMovieRewards is false; a movie asked for all the same ends at once
// without reward), the interstitial and exit ads, and the store dialog: a
// purchase is answered as refused. Price requests are answered from
// the price table given at construction. Answers reach the listener through
// the director's main-thread queue, so they arrive in a later frame.
#pragma once

#include <map>
#include <string>

#include "host/Host.h"

namespace host {

class DesktopHost : public Host {
  public:
    // `prices`: product id -> price text shown in the shop.
    explicit DesktopHost(std::map<std::string, std::string> prices = {});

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
    std::map<std::string, std::string> prices_;
};

}  // namespace host
