/*
 * Overlaps two mirrored flames and ends with an enlarged blast, each stage adding its own sprite
 * to this node.
 */
#include "HxEffect/EffectCrossFire.h"

#include "HxEffect/SimpleEffects.h"

// Each wait is shorter than the flame before it, so the stages overlap. If a flame took 1 s, the
// second would start at 0.75 s and the blast at 0.75 + 0.85 = 1.6 s.
engine::Action* EffectCrossFire::effectDefinition() {
    return scriptOf({call([this] { animation1(); }), wait(EffectFireMedium::playTime() - 0.25f),
                     call([this] { animation2(); }), wait(EffectFireMedium::playTime() - 0.15f),
                     call([this] { animation3(); }), wait(EffectBlastMedium::playTime())});
}

void EffectCrossFire::animation1() {
    playSound("Effect_Fire_1.wav");
    if (auto* fire = addEffect<EffectFireMedium>()) fire->effect();
}

void EffectCrossFire::animation2() {
    if (auto* fire = addEffect<EffectFireMedium>()) {
        fire->setFlipX(true);
        fire->effect();
    }
}

void EffectCrossFire::animation3() {
    playSound("Blast_1.wav");
    if (auto* blast = addEffect<EffectBlastMedium>()) {
        blast->setScale(1.25f);
        blast->effect();
    }
}
