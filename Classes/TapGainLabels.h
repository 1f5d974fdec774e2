// The "+N" that rises from a tapped monster when the tap pays: a label in
// the game's bitmap font at the size of the hero's level label, with a dark
// shadow (child kShadowTag), in the player's number notation, that rises and
// fades out in kSeconds. A fixed pool of kMaxLabels labels serves
// every tap, the oldest reused first, so a storm of taps never piles up
// nodes. The field shows none while the effect setting is off. Our addition.
#pragma once

#include <string>

#include "engine/scene/Node.h"

class TapGainLabels : public engine::Node {
  public:
    static constexpr int kMaxLabels = 12;
    static constexpr float kSeconds = 0.6f;
    static constexpr float kRise = 28.f;
    static constexpr float kScale = 0.7f;  // the hero's level label
    static constexpr int kShadowTag = 1;
    // The longest amount shown in full in the automatic notation.
    static constexpr std::size_t kFullChars = 11;

    static TapGainLabels* create() { return engine::createAutoreleased<TapGainLabels>(); }
    bool init() override;
    // "+amount" rising from `at` (this node's space).
    void show(engine::Vec2 at, const std::string& amount);

  private:
    int next_ = 0;
};
