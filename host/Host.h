// The phone host's services, as one interface.
//
// The game reaches the device only through this class: crypto, the app's
// version, leaderboards, ads and reward movies, notifications, sharing, the
// store, partner apps and analytics. One implementation is installed at start
// (the desktop host in the program, the recording host in tests); the game's
// launchers forward every call to it.
//
// Calls are synchronous and made on the main thread. The host answers some of
// them later through the HostListener the game attaches (reward movies,
// purchases, prices); those answers must also arrive on the main thread.
//
// This interface knows nothing of the game: texts in, texts out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace host {

// The game's entry points that the host calls back. All on the main thread.
class HostListener {
  public:
    virtual ~HostListener() = default;
    // The reward of the pending movie was earned (or not).
    virtual void movieIncentive(bool earned) = 0;
    // The pending movie closed; its record is released afterwards.
    virtual void movieComplete(bool shown) = 0;
    virtual void purchaseResult(bool ok, const std::string& productId) = 0;
    virtual void purchaseResultWithReceipt(bool ok, const std::string& productId,
                                           const std::string& receipt,
                                           const std::string& signature) = 0;
    virtual void purchasePriceResult(const std::string& price, const std::string& productId) = 0;
};

class Host {
  public:
    virtual ~Host() = default;

    // --- crypto and device utilities ---
    // Deterministic, authenticated: the same text and key always give the same
    // printable ASCII cipher text without a single quote. "" when the key is
    // unusable.
    virtual std::string aesEncrypt(const std::string& text, const std::string& key) = 0;
    // nullopt when `text` is not a cipher text made under `key`.
    virtual std::optional<std::string> aesDecrypt(const std::string& text,
                                                  const std::string& key) = 0;
    // Leading part is a decimal number ("1.2", "1.2.3").
    virtual std::string getAppVersion() = 0;

    // --- leaderboards ---
    virtual void postScore(std::int64_t score, const std::string& board) = 0;
    virtual void showScore(const std::string& board) = 0;

    // --- ads and links ---
    virtual void openURL(const std::string& url) = 0;
    virtual void showInterstitial(bool show) = 0;
    virtual void showExitAd() = 0;
    virtual bool canShowMovieRewards() = 0;
    // Answers later with listener movieIncentive, then movieComplete.
    virtual void showMovieRewards() = 0;

    // --- notifications ---
    virtual void registerUserNotification() = 0;
    // Schedules notification `id` to fire `seconds` from now; replaces an
    // earlier one with the same id.
    virtual void pushCreate(int id, std::int64_t seconds, const std::string& text) = 0;
    virtual void pushKill(int id) = 0;

    // --- sharing ---
    // `imagePath` is the full path of a screenshot to attach, or "".
    virtual void tweet(const std::string& text, const std::string& url, int kind,
                       const std::string& imagePath) = 0;

    // --- store ---
    // Answers later with listener purchaseResult or purchaseResultWithReceipt.
    virtual void purchaseItem(const std::string& productId) = 0;
    // Answers later with listener purchasePriceResult for known products.
    virtual void requestPrice(const std::string& productId) = 0;

    // --- partner apps and analytics ---
    virtual bool isInstalled(const std::string& packageId) = 0;
    virtual void trackLog(const std::string& category, const std::string& label) = 0;

    // The game attaches its entry points here when it installs the host.
    void setListener(HostListener* listener) { listener_ = listener; }

  protected:
    HostListener* listener() const { return listener_; }

  private:
    HostListener* listener_ = nullptr;
};

}  // namespace host
