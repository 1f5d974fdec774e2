/*
 * Drops a slowed sword from half its height to the origin and follows it with a splash once the
 * sword's stretched play time is over.
 */
#include "HxEffect/EffectSowardBurst.h"

#include "HxEffect/SimpleEffects.h"

engine::Action* EffectSowardBurst::effectDefinition() {
    // The wait uses the same factor as the sword: 0.45 x 1.5 = 0.675 seconds.
    return scriptOf({call([this] { animation1(); }), wait(EffectSowrd::playTime() * slowMotion_),
                     call([this] { animation2(); }), wait(EffectWaterHigher::playTime())});
}

void EffectSowardBurst::animation1() {
    playSound("Effect_Slash_0.wav");
    if (auto* sword = addEffect<EffectSowrd>()) {
        // Slowed before getAnimationTime() is read below, so that the move is timed from the
        // slowed animation.
        sword->setSecondsPerFrame(sword->getSecondsPerFrame() * slowMotion_);
        sword->effectInPosition({0, sword->getContentSize().height * 0.5f});
        sword->runAction(engine::MoveTo::create(sword->getAnimationTime(), {0, 0}));
    }
}

void EffectSowardBurst::animation2() {
    playSound("Effect_Wind_0.wav");
    if (auto* splash = addEffect<EffectWaterHigher>()) {
        splash->setScale(0.75f);
        splash->effect();
    }
}
