/*
 * Lights three points around the node's origin, then plays a sped-up burst at the origin itself.
 */
#include "HxEffect/EffectDarkEye.h"

#include "HxEffect/SimpleEffects.h"

engine::Action* EffectDarkEye::effectDefinition() {
    float light = EffectPurpleLight::playTime();
    // Both waits scale with the light's play time: a light of 1 s would put the burst at 1.7 s and
    // end the waits 2.5 - 1 = 1.5 s later.
    return scriptOf({call([this] { animation1(); }), wait(light * firstDelayFactor_),
                     call([this] { animation2(); }), wait(light * secondDelayFactor_ - 1.f)});
}

void EffectDarkEye::animation1() {
    playSound("Effect_Lightning_1.wav");
    for (engine::Vec2 at : {engine::Vec2(0, 25), engine::Vec2(-25, -25), engine::Vec2(25, -25)}) {
        if (auto* light = addEffect<EffectPurpleLight>()) {
            light->setScale(2.f);
            light->effectInPosition(at);
        }
    }
}

void EffectDarkEye::animation2() {
    playSound("Dark_2.wav");
    if (auto* burst = addEffect<EffectDarkHigher>()) {
        burst->setScale(1.8f);
        // Must be set before effect(), which copies the frame time into the animation.
        burst->setSecondsPerFrame(0.02f);
        burst->effect();
    }
}
