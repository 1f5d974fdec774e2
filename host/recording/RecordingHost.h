// A host for tests: records every call and lets the test answer.
//
// Each call is kept as a HostCall (operation name and its arguments as text,
// in the order of the interface) so a test can assert on what the game asked
// for. Queries answer from fields the test sets. The crypto is the real
// AES-SIV of the desktop host, so a wrong key or a tampered value fails here
// exactly as it does in play.
//
// The fire* functions deliver the host's callbacks to the attached listener
// at once; tests run on the main thread, so that is where they arrive. With no
// listener attached they do nothing.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "host/Host.h"

namespace host {

struct HostCall {
    std::string name;
    std::vector<std::string> args;
    bool operator==(const HostCall&) const = default;
};

class RecordingHost : public Host {
  public:
    // --- what the queries answer ---
    std::string appVersion = "1.0";
    bool movieRewardsAvailable = true;
    std::set<std::string> installedPackages;
    // Crypto calls come by the thousand in a save; a test that does not look
    // at them can keep them out of the record.
    bool recordCrypto = true;

    // --- what was called ---
    const std::vector<HostCall>& calls() const { return calls_; }
    // The calls of one operation, in order.
    std::vector<HostCall> callsNamed(const std::string& name) const;
    void clearCalls() { calls_.clear(); }

    // --- the host's callbacks ---
    void fireMovieIncentive(bool earned);
    void fireMovieComplete(bool shown);
    void firePurchaseResult(bool ok, const std::string& productId);
    void firePurchaseResultWithReceipt(bool ok, const std::string& productId,
                                       const std::string& receipt, const std::string& signature);
    void firePriceResult(const std::string& price, const std::string& productId);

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
    void record(std::string name, std::vector<std::string> args = {});
    std::vector<HostCall> calls_;
};

}  // namespace host
