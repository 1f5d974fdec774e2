/*
 * Starts a chain of meteor effects as children of this node, one per timer tick, stepping angle_
 * down until it turns negative.
 */
#include "HxEffect/EffectMeteorsCircle.h"

#include <cmath>

#include "HxEffect/EffectMeteor.h"
#include "HxEffect/SimpleEffects.h"

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kRadius = 35.f;
constexpr std::int32_t kStep = 45;
constexpr float kTailIntervals = 13.f;
}  // namespace

engine::Action* EffectMeteorsCircle::effectDefinition() {
    // The ninth meteor starts after 8 x 0.05 = 0.4 seconds and runs 1.7, ending at 2.1; the 13
    // intervals stretch the script to 2.35.
    return scriptOf({call([this] { animation1(); }), wait(EffectSlashFire::playTime()),
                     wait(EffectLightningMedium::playTime()), wait(interval_ * kTailIntervals)});
}

void EffectMeteorsCircle::animation1() {
    // Angles 360 and 0 both give the point (35, 0); -45 ends the chain.
    if (angle_ < 0) return;
    float radians = static_cast<float>(angle_) * kPi / 180.f;
    auto* meteor = EffectMeteor::create();
    addChild(meteor);
    meteor->effectInPosition({std::cos(radians) * kRadius, std::sin(radians) * kRadius});
    angle_ -= kStep;
    runLater(interval_, [this] { animation1(); });
}
