// One row of the equipment menu: a monster kind with its picture (or "?"
// while undiscovered), level, name, the price of its next level and what
// that purchase adds to the earnings per tick ("+1,234 / 5 s", our addition).
//
// The row is pressable exactly while the player's gold (Exp) covers that
// price; the panel calls setOriginalEnabled after every change of gold.
#pragma once

#include "engine/ui/MenuItemSprite.h"

class EquipmentBtn : public engine::MenuItemImage {
  public:
    // Children of the row, and of its container.
    enum Tag {
        kTagContainer = 4,
        kTagPicture = 5,
        kTagQuestion = 6,
        kTagLevel = 7,
        kTagName = 8,
        kTagPrice = 9,
        kTagGain = 10,
    };

    // Null when the row picture is missing.
    static EquipmentBtn* create(engine::MenuCallback press, int id);
    EquipmentBtn() = default;

    using MenuItemImage::init;
    bool init(engine::MenuCallback press, int id) { return initWithTarget(std::move(press), id); }
    virtual bool initWithTarget(engine::MenuCallback press, int id);
    virtual int getId() const { return id_; }
    virtual void setId(int id) { id_ = id; }

    // Refreshes picture, level, name and price from the kind's rows.
    void installInfo();
    // Disables the row when the gold no longer covers its price; never enables.
    void isEnabledCheck();
    void setOriginalEnabled(bool enabled);
    // Removes everything in the container.
    void reset();

  private:
    engine::Node* container() const { return getChildByTag(kTagContainer); }

    int id_ = 0;
};
