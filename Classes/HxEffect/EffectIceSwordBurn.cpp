/*
 * Plays two effects back to back at the node's origin; the blast starts once the ice's full play
 * time has passed.
 */
#include "HxEffect/EffectIceSwordBurn.h"

#include "HxEffect/SimpleEffects.h"

engine::Action* EffectIceSwordBurn::effectDefinition() {
    return scriptOf({call([this] { animation1(); }), wait(EffectIceMedium::playTime()),
                     call([this] { animation2(); }), wait(EffectBlastHigher::playTime())});
}

void EffectIceSwordBurn::animation1() {
    playSound("Effect_Ice_1.wav");
    if (auto* ice = addEffect<EffectIceMedium>()) ice->effectInPosition({0, 0});
}

void EffectIceSwordBurn::animation2() {
    playSound("Effect_Blast_0.wav");
    if (auto* blast = addEffect<EffectBlastHigher>()) blast->effect();
}
