// Fits a label into a box of its parent: the text wraps at the box's width;
// when the lines are still too tall it shrinks, down to `minShare` of the
// scale asked for; only then it changes to the smaller font (when one is
// given) and shrinks again, and as the last resort below `minShare`, so the
// text never leaves the box. The label ends centred in the box (or at its
// top) with centred lines; the scale it got is returned.
//
//     fitLabel(label, Rect(10, 200, 300, 140), 0.9f, "LevelUp_Small.fnt");
#pragma once

#include <string>

#include "engine/base/Types.h"

namespace engine {

class LabelBMFont;

struct LabelFit {
    float scale = 1.f;      // the scale the text is drawn at when it fits
    float minShare = 0.7f;  // the smallest share of it before the smaller font
    std::string smallFont;  // empty: none
    bool top = false;       // at the box's top rather than its middle
};

float fitLabel(LabelBMFont& label, const Rect& box, const LabelFit& fit);
// Whether the label at scale `scale` would fit `box` (its ink and its lines).
bool labelFits(LabelBMFont& label, const Size& box, float scale);
// The height the label's lines and ink take, wrapped for a box `boxWidth`
// wide at scale `scale`.
float fittedHeight(LabelBMFont& label, float boxWidth, float scale);

}  // namespace engine
