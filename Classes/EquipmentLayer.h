// The equipment menu: a hidden panel over the field with one row per monster
// kind, where gold buys the next level of a kind.
//
// The main scene adds one at start-up (tag 5, z 6) and shows it from its
// equipment button; the close controls save the player state and hide it
// again. A purchase raises the kind's level, the field's earnings per tick
// (TotalEarn) and the player's level; the first purchase of a kind also
// closes the panel and may offer a tweet. At tutorial step 1 the panel points
// the player at the first row and then at its close button.
#pragma once

#include <vector>

#include "BackKeyScreen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItem.h"

class EquipmentBtn;

class EquipmentLayer : public engine::Layer, public BackKeyScreen {
  public:
    // Children of the panel picture (tag 2); the list menu is 7 in the scroll
    // view 8 (see ShopPanel.h).
    enum Tag { kTagExpLabel = 3, kTagArrow = 10 };

    static EquipmentLayer* create() { return engine::createAutoreleased<EquipmentLayer>(); }
    engine::MenuItem* backKeyItem() const override;
    bool init() override;

    // Remembered scroll position of the list (y of its content offset).
    virtual float getOffset() const { return offset_; }
    virtual void setOffset(float offset) { offset_ = offset; }

    void show();
    void close();
    // (Re)builds the list, keeping the scroll position.
    void installBtn();
    void stateUpdate();
    // Each row is pressable exactly while Exp covers its price.
    void isEnabledCheck();
    void setControll(bool enabled);
    // Buys one level of the row's kind.
    void pressBtn(engine::MenuItem* item);
    void pressCloseBtn(engine::MenuItem* item);
    void alertAfter();
    void tutorialFirst();
    void tutorialSecond();

  private:
    std::vector<EquipmentBtn*> rows() const;
    // A bobbing tutorial arrow, or null when its picture is missing.
    static engine::Node* makeArrow(engine::Vec2 at, float rotation, engine::Vec2 bob);

    float offset_ = 0.f;
};
