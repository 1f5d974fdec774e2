// The single-element magics: one sound, one simple effect, then the callback.
#pragma once

#include "HxEffect/BaseEffectManager.h"
#include "HxEffect/SimpleEffects.h"

// The effect class is a template argument because both its creation and its static playTime() are
// needed, the latter before an instance exists. Sound, scale and position vary per magic and come
// through the constructor.
template <class Effect>
class SingleShotEffect : public BaseEffectManager {
  public:
    engine::Action* effectDefinition() override {
        // The wait does not depend on the shot being created, so the script lasts equally long
        // when the sheet is missing.
        return scriptOf({call([this] { animation1(); }), wait(Effect::playTime())});
    }

  protected:
    SingleShotEffect(const char* sound, float scale, engine::Vec2 point)
        : sound_(sound), scale_(scale), point_(point) {}

    void animation1() {
        playSound(sound_);
        if (Effect* shot = addEffect<Effect>()) {
            shot->setScale(scale_);
            shot->effectInPosition(point_);
        }
    }

  private:
    // Just the pointer is kept, so the text must outlive the effect; the subclasses pass string
    // literals.
    const char* sound_;
    float scale_;
    engine::Vec2 point_;
};

// The constructor takes no arguments because createAutoreleased is given none; the fixed values
// are handed to the base here. The script lasts 0.5 seconds.
class EffectSingleFire final : public SingleShotEffect<EffectFireJunior> {
  public:
    static EffectSingleFire* create() { return engine::createAutoreleased<EffectSingleFire>(); }
    EffectSingleFire() : SingleShotEffect("Effect_Fire_0.wav", 1.2f, {0, 25}) {}
};

// Stands apart from its four siblings: unscaled, and placed at height 35 instead of 25.
class EffectSingleWind final : public SingleShotEffect<EffectWindMedium> {
  public:
    static EffectSingleWind* create() { return engine::createAutoreleased<EffectSingleWind>(); }
    EffectSingleWind() : SingleShotEffect("Effect_Wind_1.wav", 1.f, {0, 35}) {}
};

class EffectSingleWater final : public SingleShotEffect<EffectWaterJunior> {
  public:
    static EffectSingleWater* create() { return engine::createAutoreleased<EffectSingleWater>(); }
    EffectSingleWater() : SingleShotEffect("Effect_Water_0.wav", 1.2f, {0, 25}) {}
};

// Uses the Higher ice grade, so it is the longest of the five at 8 x 0.075 = 0.6 seconds.
class EffectSingleIce final : public SingleShotEffect<EffectIceHigher> {
  public:
    static EffectSingleIce* create() { return engine::createAutoreleased<EffectSingleIce>(); }
    EffectSingleIce() : SingleShotEffect("Effect_Ice_2.wav", 1.2f, {0, 25}) {}
};

class EffectSingleLightning final : public SingleShotEffect<EffectLightningJunior> {
  public:
    static EffectSingleLightning* create() {
        return engine::createAutoreleased<EffectSingleLightning>();
    }
    EffectSingleLightning() : SingleShotEffect("Effect_Lightning_0.wav", 1.2f, {0, 25}) {}
};
