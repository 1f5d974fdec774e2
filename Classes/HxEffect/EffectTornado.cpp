/*
 * Plays two mirrored gusts, a whirl and then a timer chain of scattered gusts, with counter_ both
 * sizing the last wait and ending the chain. It is never refilled, so an instance plays its storm
 * once.
 */
#include "HxEffect/EffectTornado.h"

#include "HxEffect/RandomOffset.h"
#include "HxEffect/SimpleEffects.h"

engine::Action* EffectTornado::effectDefinition() {
    // 0.4 + 15 x 0.01 = 0.55 seconds, just when the last gust, started at 0.15, finishes.
    float storm = EffectWindMedium::playTime() + static_cast<float>(counter_) * interval_;
    return scriptOf({call([this] { animation1(); }), wait(EffectWindJunior::playTime()),
                     call([this] { animation2(); }), wait(EffectWindMedium::playTime()),
                     call([this] { animation3(); }), wait(storm)});
}

void EffectTornado::animation1() {
    playSound("Effect_Wind_1.wav");
    for (bool flipped : {false, true}) {
        if (auto* gust = addEffect<EffectWindJunior>()) {
            gust->setFlipX(flipped);
            gust->effectInPosition({0, 0});
        }
    }
}

void EffectTornado::animation2() {
    playSound("Effect_Wind_1.wav");
    if (auto* whirl = addEffect<EffectWindMedium>()) whirl->effect();
}

void EffectTornado::animation3() {
    // Tested before the countdown, so the sound comes on the first pass alone.
    if (counter_ == kGusts) playSound("Effect_Lightning_2.wav");
    if (counter_-- < 0) return;
    if (auto* gust = addEffect<EffectWindMedium>()) gust->effectInPosition(randomEffectOffset());
    runLater(interval_, [this] { animation3(); });
}
