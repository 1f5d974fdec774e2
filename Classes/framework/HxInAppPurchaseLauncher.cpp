/*
 * Sends purchase and price requests to the host and hands its later answers to whichever delegate
 * the receiver holds at that moment. No record of a request is kept here, so an answer goes to the
 * current delegate even if another one asked. The product id is what links an answer to its
 * request.
 */
#include "framework/HxInAppPurchaseLauncher.h"

#include "framework/HxHostLauncher.h"

void HxInAppPurchaseLauncher::requestPurchase(const std::string& productId) {
    if (auto* host = HxHostLauncher::hostFor("requestPurchase")) host->purchaseItem(productId);
}

void HxInAppPurchaseLauncher::requestPurchasePrice(const std::string& productId) {
    if (auto* host = HxHostLauncher::hostFor("requestPurchasePrice")) {
        host->requestPrice(productId);
    }
}

HxInAppPurchaseRecieverDelegate::~HxInAppPurchaseRecieverDelegate() {
    auto* receiver = HxInAppPurchaseReciever::sharedInstance();
    // The comparison matters when a new delegate is set before the old one is destroyed: the old
    // destructor must leave the newer one in place.
    if (receiver->getDelegate() == this) receiver->setDelegate(nullptr);
}

HxInAppPurchaseReciever* HxInAppPurchaseReciever::sharedInstance() {
    static HxInAppPurchaseReciever receiver;
    return &receiver;
}

void HxInAppPurchaseReciever::purchaseResult(bool ok, const std::string& productId) {
    if (delegate_) delegate_->purchaseResult(ok, productId, false);
}

void HxInAppPurchaseReciever::purchaseResultWithReceipt(bool ok, const std::string& productId,
                                                        const std::string& receipt,
                                                        const std::string& signature) {
    if (delegate_) delegate_->purchaseResultWithReceipt(ok, productId, false, receipt, signature);
}

void HxInAppPurchaseReciever::purchasePriceResult(const std::string& price,
                                                  const std::string& productId) {
    if (delegate_) delegate_->priceResult(price, productId);
}
