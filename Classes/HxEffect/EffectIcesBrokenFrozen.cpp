/*
 * Drops a series of EffectIceBreak composites at random offsets, then throws out a ring of shards.
 * Each dropped composite runs its own script and removes itself.
 */
#include "HxEffect/EffectIcesBrokenFrozen.h"

#include "HxEffect/EffectIceBreak.h"
#include "HxEffect/RandomOffset.h"
#include "HxEffect/SimpleEffects.h"

engine::Action* EffectIcesBrokenFrozen::effectDefinition() {
    // Taken before animation1() lowers counter_: a count of n gives n + 1 crystals, the last
    // starting after n intervals, plus one crystal's play time.
    float breaking = EffectIce::playTime() + static_cast<float>(counter_) * interval_;
    return scriptOf({call([this] { animation1(); }), wait(breaking), call([this] { animation2(); }),
                     wait(EffectIceHigher::playTime())});
}

void EffectIcesBrokenFrozen::animation1() {
    playSound("Effect_Ice_0.wav");
    if (counter_ < 0) return;
    --counter_;
    auto* iceBreak = EffectIceBreak::create();
    addChild(iceBreak);
    iceBreak->effectInPosition(randomEffectOffset());
    runLater(interval_, [this] { animation1(); });
}

void EffectIcesBrokenFrozen::animation2() {
    playSound("Effect_Ice_2.wav");
    for (std::int32_t i = 0; i < shards_; ++i) {
        if (auto* shard = addEffect<EffectIceHigher>()) {
            shard->setScale(2.f);
            // Spreads the shards evenly over the full circle: four would stand at 0, 90, 180 and
            // 270 degrees.
            shard->setRotation(360.f / static_cast<float>(shards_) * static_cast<float>(i));
            shard->effectInPosition({0, 0});
        }
    }
}
