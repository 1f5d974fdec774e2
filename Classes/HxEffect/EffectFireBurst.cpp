/*
 * Leads from a single blast through a self-repeating scatter to a doubled final blast. The
 * scattered blasts share one batch node, created along with the script.
 */
#include "HxEffect/EffectFireBurst.h"

#include "HxEffect/RandomOffset.h"
#include "HxEffect/SimpleEffects.h"

engine::Action* EffectFireBurst::effectDefinition() {
    batch_ = addBatchNodeOf<EffectBlastMedium>();
    // Reads counter_ while it is still 5: the last scattered blast starts at 5 x 0.1 = 0.5 s and
    // gets its full play time before the large one.
    float scatter = EffectBlastMedium::playTime() + static_cast<float>(counter_) * interval_;
    return scriptOf({call([this] { animation1(); }), wait(EffectBlastJunior::playTime()),
                     call([this] { animation2(); }), wait(scatter), call([this] { animation3(); }),
                     wait(EffectBlastHigher::playTime())});
}

void EffectFireBurst::animation1() {
    playSound("Effect_Fire_1.wav");
    if (auto* blast = addEffect<EffectBlastJunior>()) {
        blast->effectInPosition({0, -blast->getContentSize().height * 0.49f});
    }
}

void EffectFireBurst::animation2() {
    playSound("Effect_Fire_2.wav");
    // Compares before decrementing, so 5 down to 0 let six blasts through, and the next call ends
    // the chain.
    if (counter_-- < 0) return;
    if (auto* blast = addEffect<EffectBlastMedium>(batch_)) {
        blast->effectInPosition(randomEffectOffset());
    }
    runLater(interval_, [this] { animation2(); });
}

void EffectFireBurst::animation3() {
    playSound("Effect_Blast_1.wav");
    if (auto* blast = addEffect<EffectBlastHigher>()) {
        blast->setScale(2.f);
        blast->effectInPosition({0, -blast->getContentSize().height * 0.01f});
    }
}
