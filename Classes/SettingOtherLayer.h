// The other-settings screen of the settings menu: the effect switch and the
// outward links (the maker's page, an interstitial, the review page, a bug
// mail, the data takeover screen and, on iPhone and iPad in Japanese, a LINE
// post). Its parent is the settings menu.
//
// Children: 1 the title, 2 the panel, 3 the button menu, 12 the data
// takeover screen while it is open. Buttons by tag: 9 effect, 4 maker's
// page, 5 interstitial, 6 review, 7 bug mail, 10 data takeover, 13 number
// notation, 14 the welcome-back note on or off, 8 LINE (hidden and disabled
// unless Japanese on iPhone or iPad), 11 back. The notation and the note are
// our additions: stored user settings, shown on their rows.
#pragma once

#include "BackKeyScreen.h"
#include "engine/scene/Scene.h"

namespace engine {
class MenuItem;
}

class SettingOtherLayer : public engine::Layer, public BackKeyScreen {
  public:
    enum Tag {
        kTagTitle = 1,
        kTagPanel = 2,
        kTagMenu = 3,
        kTagWebBtn = 4,
        kTagWallBtn = 5,
        kTagReviewBtn = 6,
        kTagBugBtn = 7,
        kTagLineBtn = 8,
        kTagEffectBtn = 9,
        kTagDataBtn = 10,
        kTagBackBtn = 11,
        kTagDataTakeover = 12,
        kTagNotationBtn = 13,
        kTagAwayBtn = 14,
    };

    static SettingOtherLayer* create() { return engine::createAutoreleased<SettingOtherLayer>(); }
    engine::MenuItem* backKeyItem() const override { return itemAt(this, {kTagMenu, kTagBackBtn}); }
    bool init() override;
    void onEnterTransitionDidFinish() override;

    void pressBtn(engine::MenuItem* item);
    void effectSwitch(engine::MenuItem* item);
    void notationSwitch(engine::MenuItem* item);
    void awaySwitch(engine::MenuItem* item);
    void reccomendApps();
    void wall();
    void review();
    void bug();
    void line();
    void dataSave();
    void setControl(bool enabled);
    void pressBackBtn(engine::MenuItem* item);

    // True where the LINE row is offered: a Japanese device on iPhone or iPad.
    static bool lineAvailable();
};
