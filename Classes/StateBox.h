// The gold box at the top of the field. It shows one of three big numbers
// (the gold, the lifetime gold, the earnings per tick) with its title; a tap
// moves to the next view. Under the box, on a dark strip of its own, it
// shows the earnings per tick ("+1,234 / 5 s"), whatever the view (our
// addition).
#pragma once

#include <string>

#include "engine/render/Sprite.h"

enum StateBoxVer {
    kStateBoxVerExp = 0,
    kStateBoxVerTotalExp = 1,
    kStateBoxVerTotalEarn = 2,
};

class StateBox : public engine::Sprite {
  public:
    static constexpr int kTitleTag = 2;
    static constexpr int kNumberTag = 3;
    static constexpr int kEarnStripTag = 4;
    static constexpr int kEarnTag = 5;  // in the strip
    static constexpr float kEarnStripHeight = 16.f;

    // Null when "Box_GameStateBox.png" is missing.
    static StateBox* create(StateBoxVer ver);
    StateBox() = default;

    virtual bool init(StateBoxVer ver);
    virtual StateBoxVer getVer() const { return ver_; }
    virtual void setVer(StateBoxVer ver) { ver_ = ver; }

    // Shows `number` + " Gold".
    void updateExpLdl(const std::string& number);
    // Shows the earnings per tick under the box (unchanged text is skipped).
    void updateEarnLbl(const std::string& totalEarn);
    // A hit moves to the next view (see touched()).
    bool checkTouched(engine::Vec2 point);
    // Exp -> TotalExp -> TotalEarn -> Exp, showing the new view's value and title.
    void touched();

  private:
    void showTitle();
    void addEarnStrip();

    StateBoxVer ver_ = kStateBoxVerExp;
    std::string shownEarn_;  // notation and value last shown
};
