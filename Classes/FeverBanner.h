// The strip under the gold box while a fever runs: "FEVER! 28 s left",
// counting down the whole seconds that remain. The main scene adds it when a
// fever begins and removes it when the fever ends. Our addition to the field.
#pragma once

#include <string>

#include "engine/scene/Node.h"

class FeverBanner : public engine::Node {
  public:
    static constexpr int kTagLabel = 1;

    // Null when the font is missing.
    static FeverBanner* create(float seconds, float width);
    FeverBanner() = default;
    bool init(float seconds, float width);
    // The banner's text with `seconds` left, in the device language.
    static std::string text(int seconds);

  private:
    void tick(float dt);

    float left_ = 0.f;
    int shown_ = -1;
};
