// The jewel shop: six packs sold through the platform store.
//
// On entry it asks the store for each pack's price and keeps the packs locked
// until six price answers have come; a pack press starts a purchase and a
// successful one adds the pack's jewels. Its parent is the settings menu.
// The shop is the purchase receiver's delegate only while it waits for the
// store, and never after it left the scene.
//
// Under the back button it shows the player's jewels and, after a purchase
// that the store itself does not confirm, one line that says what came in
// (our addition).
//
// Children: 1 the title, 2 the panel, 3 the pack menu (packs tagged 0-5),
// 5 the back menu (back button tag 6), 7 the jewel count, 8 the confirmation.
#pragma once

#include <string>

#include "BackKeyScreen.h"
#include "engine/scene/Scene.h"
#include "framework/HxInAppPurchaseLauncher.h"

namespace engine {
class MenuItem;
class Menu;
}  // namespace engine

class PurchaseLayer : public engine::Layer,
                      public HxInAppPurchaseRecieverDelegate,
                      public BackKeyScreen {
  public:
    enum Tag {
        kTagTitle = 1,
        kTagPanel = 2,
        kTagPackMenu = 3,
        kTagBackMenu = 5,
        kTagBackBtn = 6,
        kTagJewelCount = 7,
        kTagConfirmation = 8
    };
    static constexpr int kPackCount = 6;
    // Jewels of the pack with button tag i.
    static constexpr int kPackJewels[kPackCount] = {1, 5, 15, 30, 50, 100};

    static PurchaseLayer* create() { return engine::createAutoreleased<PurchaseLayer>(); }
    engine::MenuItem* backKeyItem() const override {
        return itemAt(this, {kTagBackMenu, kTagBackBtn});
    }
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    int getPriceCnt() const { return priceCnt_; }
    void setPriceCnt(int count) { priceCnt_ = count; }

    void requestPrice();
    void requestPurchase(int jewels);
    void pressBtn(engine::MenuItem* item);
    void pressBackBtn(engine::MenuItem* item);
    void setControl(bool enabled);
    void alertCallBack();

    void priceResult(const std::string& price, const std::string& productId) override;
    void purchaseResult(bool ok, const std::string& productId, bool showAlert) override;
    void purchaseResultWithReceipt(bool ok, const std::string& productId, bool showAlert,
                                   const std::string& receipt,
                                   const std::string& signature) override;

    // Jewels of a product id: one of the six packs or the 250 pack, else 0.
    static int jewelsOfProduct(const std::string& productId);

  private:
    engine::Menu* packMenu() const;
    void addPacks(engine::Menu* menu);
    void addBackButton();
    void addJewelLines();
    void showJewelCount();
    void leaveReceiver();

    int priceCnt_ = 0;
};
