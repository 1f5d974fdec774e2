// A number label in "LevelUp.fnt" in the player's number notation
// (NumberNotation.h: "1,234,567", "1.23M" or "1.23e6") that squeezes to
// `limitWidth` like ScaleLabelBMFont. In the automatic notation it groups
// digits while the text fits at a readable squeeze (kReadableSqueeze of its
// scale) and shows the short form beyond. It starts empty, with no limit and
// a scale of 1.
#pragma once

#include <string>

#include "ScaleLabelBMFont.h"

class NumLbl : public ScaleLabelBMFont {
  public:
    static constexpr float kReadableSqueeze = 0.75f;

    // Null when the font is missing.
    static NumLbl* create();
    NumLbl() = default;

    bool init() override;
    // Shows prefix + the number in the stored notation + suffix.
    void setStr(const std::string& number, const std::string& prefix, const std::string& suffix);
};
