// The treasure box that appears on the field now and then and pays a
// reward when tapped. Its idle wobble starts after a random short delay, so
// several boxes do not move in step.
#pragma once

#include "engine/render/Sprite.h"

class PresentBox : public engine::Sprite {
  public:
    static constexpr int kLoopActionTag = 2;

    // Null when "Icon_Treasure.png" is missing.
    static PresentBox* create();
    PresentBox() = default;

    bool init() override;
    // After 0.05-1.5 s: wait 2 s, bounce, wait 2 s, wiggle; forever (tag 2).
    void animateStart();
    // True when `point` lies inside the box; the caller removes it on a hit.
    bool checkTouched(engine::Vec2 point) const;
};
