/*
 * Shows one figure, then drops bolts at random offsets from a stage that reschedules itself until
 * its counter runs out.
 */
#include "HxEffect/EffectDarkThunders.h"

#include "HxEffect/RandomOffset.h"
#include "HxEffect/SimpleEffects.h"

engine::Action* EffectDarkThunders::effectDefinition() {
    // Worked out before any bolt lowers counter_. The last bolt falls 5 x 0.2 = 1 s into the
    // storm, and the wait adds its full play time.
    float storm = EffectDarkThunder::playTime() + static_cast<float>(counter_) * interval_;
    return scriptOf({call([this] { animation1(); }), wait(EffectDarkChara::playTime()),
                     call([this] { animation2(); }), wait(storm)});
}

void EffectDarkThunders::animation1() {
    playSound("Effect_Dark_3.wav");
    if (auto* figure = addEffect<EffectDarkChara>()) {
        figure->setScale(2.75f);
        figure->effectInPosition({0, sizeOf<EffectDarkThunder>().height * 0.5f});
    }
}

void EffectDarkThunders::animation2() {
    playSound("Effect_Lightning_0.wav");
    // Tests the value before the decrement, so 5 down to 0 pass and six bolts fall.
    if (counter_-- < 0) return;
    if (auto* bolt = addEffect<EffectDarkThunder>()) {
        engine::Vec2 at = randomEffectOffset();
        bolt->effectInPosition({at.x, at.y + bolt->getContentSize().height * 0.4f});
    }
    runLater(interval_, [this] { animation2(); });
}
