#include "HxEffect/EffectIceBreak.h"

#include "HxEffect/SimpleEffects.h"

namespace {
constexpr float kFallTime = 0.2f;

// The crystal hangs for a while, then drops within its play time.
float hangTime() {
    return EffectIce::playTime() * 0.5f - 0.1f;
}
}  // namespace

engine::Action* EffectIceBreak::effectDefinition() {
    return scriptOf({call([this] { animation1(); }), wait(EffectIce::playTime())});
}

void EffectIceBreak::animation1() {
    playSound("Ice_0.wav");
    if (auto* ice = addEffect<EffectIce>()) {
        ice->setScale(2.f);
        ice->effectInPosition({0, ice->getContentSize().height});
        ice->runAction(
            engine::Sequence::create(wait(hangTime()), engine::MoveTo::create(kFallTime, {0, 0})));
    }
    // The shatter is timed on the composite so it sounds even without the crystal.
    runLater(hangTime() + kFallTime, [this] { animation2(); });
}

void EffectIceBreak::animation2() {
    playSound("Ice_2.wav");
}
