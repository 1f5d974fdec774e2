// The achievement list: one row per achievement in a scroll view, achievement
// 1 at the top. Pressing a row whose goal is reached pays one jewel, shows the
// reward alert (the list stays locked until its OK) and moves the row on to
// its next goal; the settings menu below rebuilds its badges.
//
// Children: 1 title, 2 panel, 3 scroll view (its list menu is tag 4, rows
// tagged by row index), 5 close menu.
#pragma once

#include "BackKeyScreen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItem.h"

class AchievementLayer : public engine::Layer, public BackKeyScreen {
  public:
    enum Tag {
        kTagTitle = 1,
        kTagPanel = 2,
        kTagScrollView = 3,
        kTagListMenu = 4,
        kTagCloseMenu = 5,
        kTagListFrame = 6,
    };

    static AchievementLayer* create() { return engine::createAutoreleased<AchievementLayer>(); }
    engine::MenuItem* backKeyItem() const override { return lastItemOf(this, {kTagCloseMenu}); }
    bool init() override;
    void onEnterTransitionDidFinish() override;

    // (Re)builds the list scrolled to its top, and the close button.
    void installBtn();
    // The close menu, the scroll view and the list menu together.
    void setControll(bool enabled);
    void pressAchievementBtn(engine::MenuItem* item);
    void alertAfter();
    void pressBackBtn(engine::MenuItem* item);

  private:
    void installCloseMenu();
};
