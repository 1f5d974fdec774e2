// The magic menu: the 20 magics in a grid, and a description of one with its
// unlock (for jewels) or equip button.
//
// Magics unlock strictly in order: the grid opens the unlocked ones and the
// next one only. Unlocking pays getMagicUnlockJewel(id) jewels after a
// confirmation and equips the magic at once. Both actions make the settings
// menu below rebuild its grid (the jewel count and the magic icon).
#pragma once

#include "PictureGridLayer.h"

class MagicLayer : public PictureGridLayer {
  public:
    static constexpr int kMagicCount = 20;

    static MagicLayer* create() { return engine::createAutoreleased<MagicLayer>(); }
    bool init() override;

    void installDescription(int id) override;
    void pressChoiceBtn(engine::MenuItem* item) override;
    void pressEquipBtn(engine::MenuItem* item);
    void pressUnlockBtn(engine::MenuItem* item);
    void unlock();
    void alertAfter();

  protected:
    int cellCount() const override { return kMagicCount; }
    engine::MenuItem* createCell(int index, engine::MenuCallback press) override;

  private:
    void addDescriptionButton(engine::Node* container, bool unlocked);
    // Tells the settings menu to rebuild and stay locked under this layer.
    void refreshSettings();
};
