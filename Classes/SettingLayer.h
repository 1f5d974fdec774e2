// The settings menu behind the main scene's "MENU" button: a panel with a
// grid of eight buttons that open the menu's screens, the sound switch, the
// hero, and a close button back to the field.
//
// The main scene creates it each time it opens (at (0, 0), z 6, tag 4) and
// switches its own input off; the close button gives the input back. A
// screen opened from the grid is this layer's child (tag 16) and the grid is
// locked until the screen calls setControll(true). Screens that change what
// the grid shows (jewels, the magic icon, badges) call installBtn(), which
// keeps the grid locked while a screen is open.
#pragma once

#include "BackKeyScreen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItem.h"

class SettingLayer : public engine::Layer, public BackKeyScreen {
  public:
    enum Tag {
        kTagTitle = 1,
        kTagGridMenu = 2,
        kTagPanel = 15,
        kTagScreen = 16,
        kTagPlayer = 17,
    };
    // Items of the grid menu.
    enum BtnTag {
        kTagTreasureBtn = 3,
        kTagJewelBtn = 4,
        kTagSoundOffBtn = 5,
        kTagSoundOnBtn = 6,
        kTagSoundSwitch = 7,
        kTagScoreBtn = 8,
        kTagAchievementBtn = 10,
        kTagOtherBtn = 11,
        kTagMagicBtn = 12,
        kTagPictureBookBtn = 13,
        kTagCloseBtn = 14,
    };

    static SettingLayer* create() { return engine::createAutoreleased<SettingLayer>(); }
    engine::MenuItem* backKeyItem() const override {
        return itemAt(this, {kTagGridMenu, kTagCloseBtn});
    }
    bool init() override;
    void onEnterTransitionDidFinish() override;

    void installBtn();
    void installCharacter();
    // Enables or disables the grid menu as a whole.
    void setControll(bool enabled);
    // Opens the screen of a grid button as child tag 16 and locks the grid.
    void addLayer(int tag);
    void pressBtn(engine::MenuItem* item);
    void pressSoundBtn(engine::MenuItem* item);
    void pressBackBtn(engine::MenuItem* item);

  private:
    // The screen a grid button opens; null for any other tag.
    engine::Node* createScreen(int tag);
    void addGridButtons(engine::Node* grid);
    void addSoundSwitch(engine::Node* grid);
    void addBadges(engine::Node* grid);
};
