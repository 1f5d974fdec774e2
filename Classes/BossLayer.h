// The boss panel: a hidden panel over the field with the hero's strength,
// the heart stock and the list of bosses.
//
// The main scene adds one at start-up (tag 6, z 6) and shows it from its boss
// button. Pressing an open boss spends a heart and, once the heart has flown
// off (0.6 s), replaces the scene by that boss's battle. With no heart left
// the player may refill the stock to three hearts for one jewel. The list
// reflects "BossClear" as it was when the panel was built.
#pragma once

#include "BackKeyScreen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItem.h"

class BossLayer : public engine::Layer, public BackKeyScreen {
  public:
    // Children of the panel picture (tag 2); the list menu is 7 in the scroll
    // view 8 (see ShopPanel.h).
    enum Tag { kTagPortrait = 1, kTagStatus = 3, kTagHeartMeter = 9 };

    static BossLayer* create() { return engine::createAutoreleased<BossLayer>(); }
    engine::MenuItem* backKeyItem() const override;
    bool init() override;

    virtual int getPressBtnId() const { return pressBtnId_; }
    virtual void setPressBtnId(int id) { pressBtnId_ = id; }

    void show();
    void close();
    void installBtn();
    // Replaces the heart meter by a new one.
    void installHeart();
    // The hero's level, hit points and attack.
    void stateUpdate();
    void setControll(bool enabled);

    // --- the selection flow ---
    void pressBtn(engine::MenuItem* item);
    void heartCheck();
    void consumeHeart();
    void transitionBossScene();
    void recoverHeart();
    void alertAfter();
    void pressCloseBtn(engine::MenuItem* item);

  private:
    void alert(const char* key, int alertType, engine::Action* ok, engine::Action* cancel);

    int pressBtnId_ = 0;
};
