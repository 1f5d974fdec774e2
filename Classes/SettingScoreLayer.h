// The scores screen of the settings menu: posts the level and the lifetime
// gold to the leaderboards each time it opens and shows either board on a
// press. Its parent is the settings menu.
//
// Children: 1 the title, 2 the panel, 3 the button menu (4 the level board,
// 5 the lifetime-gold board, 6 back).
#pragma once

#include "BackKeyScreen.h"
#include "engine/scene/Scene.h"

namespace engine {
class MenuItem;
}

class SettingScoreLayer : public engine::Layer, public BackKeyScreen {
  public:
    enum Tag {
        kTagTitle = 1,
        kTagPanel = 2,
        kTagMenu = 3,
        kTagLevelBtn = 4,
        kTagTotalExpBtn = 5,
        kTagBackBtn = 6,
    };

    static SettingScoreLayer* create() { return engine::createAutoreleased<SettingScoreLayer>(); }
    engine::MenuItem* backKeyItem() const override { return itemAt(this, {kTagMenu, kTagBackBtn}); }
    bool init() override;
    void onEnterTransitionDidFinish() override;

    void pressBtn(engine::MenuItem* item);
    void pressBackBtn(engine::MenuItem* item);
};
