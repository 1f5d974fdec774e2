/*
 * Runs three overlapping stages: a timer chain of small swords at random offsets, one enlarged
 * sword, and a splash. The small and large swords share one batch node, which has to exist before
 * the first stage runs. Each wait in the script is shortened so that the next stage begins while
 * the previous one is still finishing.
 */
#include "HxEffect/EffectSwordsRain.h"

#include "HxEffect/RandomOffset.h"
#include "HxEffect/SimpleEffects.h"

namespace {
constexpr float kRainInterval = 0.025f;
constexpr float kBigSwordScale = 2.5f;
constexpr float kSplashScale = 2.f;

// Slows `effect` by `factor`, plays it at `from` and moves it to `to` meanwhile.
void fall(BaseEffect* effect, float factor, engine::Vec2 from, engine::Vec2 to) {
    // The new frame time must be set first, since the move takes its length from
    // getAnimationTime().
    effect->setSecondsPerFrame(effect->getSecondsPerFrame() * factor);
    effect->effectInPosition(from);
    effect->runAction(engine::MoveTo::create(effect->getAnimationTime(), to));
}
}  // namespace

engine::Action* EffectSwordsRain::effectDefinition() {
    batch_ = addBatchNodeOf<EffectSowrd>();
    float sword = EffectSowrd::playTime();
    // Reads swords_ before animation1 counts it down: 0.45 x 2 + 10 x 0.025 - 0.25 = 0.9 seconds,
    // a quarter second before the last small sword lands.
    float rain = sword * rainSlowMotion_ + static_cast<float>(swords_) * kRainInterval - 0.25f;
    return scriptOf({call([this] { animation1(); }), wait(rain), call([this] { animation2(); }),
                     wait(sword * bigSwordSlowMotion_ - 0.4f), call([this] { animation3(); }),
                     wait(EffectWaterHigher::playTime() * splashSlowMotion_)});
}

void EffectSwordsRain::animation1() {
    playSound("Effect_Slash_0.wav");
    // Passes with swords_ from 10 to 0 drop a sword; the next one ends the chain.
    if (swords_-- < 0) return;
    if (auto* sword = addEffect<EffectSowrd>(batch_)) {
        engine::Vec2 at = randomEffectOffset();
        float height = sword->getContentSize().height;
        fall(sword, rainSlowMotion_, {at.x, at.y + height}, {at.x, at.y + height * 0.25f});
    }
    runLater(kRainInterval, [this] { animation1(); });
}

void EffectSwordsRain::animation2() {
    playSound("Effect_Ice_2.wav");
    if (auto* sword = addEffect<EffectSowrd>(batch_)) {
        sword->setScale(kBigSwordScale);
        // A sword 100 high counts as 250 here and falls from 187.5 to 62.5.
        float height = sword->getContentSize().height * kBigSwordScale;
        fall(sword, bigSwordSlowMotion_, {0, height * 0.75f}, {0, height * 0.25f});
    }
}

void EffectSwordsRain::animation3() {
    playSound("Effect_Wind_0.wav");
    if (auto* splash = addEffect<EffectWaterHigher>()) {
        splash->setSecondsPerFrame(splash->getSecondsPerFrame() * splashSlowMotion_);
        splash->setScale(kSplashScale);
        splash->effect();
    }
}
