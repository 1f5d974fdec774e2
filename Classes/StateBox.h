// The gold box at the top of the field. It shows one of three big numbers
// (the gold, the lifetime gold, the earnings per tick) with its title; a tap
// moves to the next view.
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

    // Null when "Box_GameStateBox.png" is missing.
    static StateBox* create(StateBoxVer ver);
    StateBox() = default;

    virtual bool init(StateBoxVer ver);
    virtual StateBoxVer getVer() const { return ver_; }
    virtual void setVer(StateBoxVer ver) { ver_ = ver; }

    // Shows `number` + " Gold".
    void updateExpLdl(const std::string& number);
    // A hit moves to the next view (see touched()).
    bool checkTouched(engine::Vec2 point);
    // Exp -> TotalExp -> TotalEarn -> Exp, showing the new view's value and title.
    void touched();

  private:
    void showTitle();

    StateBoxVer ver_ = kStateBoxVerExp;
};
