// A number label in "LevelUp.fnt" that groups digits by threes
// ("1234567" shows "1,234,567") and squeezes to `limitWidth` like
// ScaleLabelBMFont. It starts empty, with no limit and a scale of 1.
#pragma once

#include <string>

#include "ScaleLabelBMFont.h"

class NumLbl : public ScaleLabelBMFont {
  public:
    // Null when the font is missing.
    static NumLbl* create();
    NumLbl() = default;

    bool init() override;
    // Shows prefix + the grouped number + suffix.
    void setStr(const std::string& number, const std::string& prefix, const std::string& suffix);
};
