/*
 * Holds the one host pointer the launchers share and carries the host's answers back into the
 * game. Calls go out through hostFor, whose result callers test for null. Answers come in through
 * a single listener object, which passes movie results to HxAdLauncher and purchase and price
 * results to the receiver singleton.
 */
#include "framework/HxHostLauncher.h"

#include "engine/base/Log.h"
#include "framework/HxAdLauncher.h"
#include "framework/HxInAppPurchaseLauncher.h"

namespace {

// Routes the host's callbacks to the launchers that wait for them.
class GameEntryPoints : public host::HostListener {
  public:
    void movieIncentive(bool earned) override { HxAdLauncher::movieIncentive(earned); }
    void movieComplete(bool shown) override { HxAdLauncher::movieComplete(shown); }
    void purchaseResult(bool ok, const std::string& productId) override {
        HxInAppPurchaseReciever::sharedInstance()->purchaseResult(ok, productId);
    }
    void purchaseResultWithReceipt(bool ok, const std::string& productId,
                                   const std::string& receipt,
                                   const std::string& signature) override {
        HxInAppPurchaseReciever::sharedInstance()->purchaseResultWithReceipt(ok, productId, receipt,
                                                                             signature);
    }
    void purchasePriceResult(const std::string& price, const std::string& productId) override {
        HxInAppPurchaseReciever::sharedInstance()->purchasePriceResult(price, productId);
    }
};

GameEntryPoints gEntryPoints;
host::Host* gHost = nullptr;

}  // namespace

void HxHostLauncher::install(host::Host* host) {
    // The old host is detached before the pointer changes, so a replaced host no longer holds the
    // game's listener. Installing the same host again detaches and reattaches it.
    if (gHost) gHost->setListener(nullptr);
    gHost = host;
    if (gHost) gHost->setListener(&gEntryPoints);
}

host::Host* HxHostLauncher::hostFor(const char* operation) {
    if (!gHost) engine::log("host missing: %s", operation);
    return gHost;
}
