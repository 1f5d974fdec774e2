// The store through the host, and the receiver of its answers.
//
// requestPurchase asks the host to buy a product; requestPurchasePrice asks
// for one product's price text. The answers come back later, on the main
// thread, to the singleton HxInAppPurchaseReciever, which forwards each to its
// one delegate (none: the answer is dropped). Purchase answers reach the
// delegate with showAlert = false, as the phone host sends them.
//
// A delegate that is destroyed while set is cleared from the receiver, so a
// late answer never reaches a closed screen.
#pragma once

#include <string>

class HxInAppPurchaseLauncher {
  public:
    static void requestPurchase(const std::string& productId);
    static void requestPurchasePrice(const std::string& productId);
};

class HxInAppPurchaseRecieverDelegate {
  public:
    virtual ~HxInAppPurchaseRecieverDelegate();
    virtual void purchaseResult(bool ok, const std::string& productId, bool showAlert) {}
    virtual void purchaseResultWithReceipt(bool ok, const std::string& productId, bool showAlert,
                                           const std::string& receipt,
                                           const std::string& signature) {}
    virtual void priceResult(const std::string& price, const std::string& productId) {}
};

class HxInAppPurchaseReciever {
  public:
    static HxInAppPurchaseReciever* sharedInstance();
    void setDelegate(HxInAppPurchaseRecieverDelegate* delegate) { delegate_ = delegate; }
    HxInAppPurchaseRecieverDelegate* getDelegate() const { return delegate_; }

    // The host's answers.
    void purchaseResult(bool ok, const std::string& productId);
    void purchaseResultWithReceipt(bool ok, const std::string& productId,
                                   const std::string& receipt, const std::string& signature);
    void purchasePriceResult(const std::string& price, const std::string& productId);

  private:
    HxInAppPurchaseReciever() = default;
    HxInAppPurchaseRecieverDelegate* delegate_ = nullptr;
};
