// The two thunder magics: a flattened magic circle, a bolt above it, then a
// burst, in a light and a dark version.
#pragma once

#include "HxEffect/BaseEffectManager.h"
#include "HxEffect/SimpleEffects.h"

// One script serves both versions, so a change to its timing or placement affects the light and
// the dark magic alike. The three arguments must offer a static playTime() and be types that
// addEffect can build.
template <class Circle, class Bolt, class Burst>
class ThunderMagicScript : public BaseEffectManager {
  public:
    engine::Action* effectDefinition() override {
        // Taking off 0.25 lets the bolt and the burst start before the previous picture ends. With
        // 0.55 and 0.56 second sheets the bolt comes at 0.30 and the burst at 0.61.
        return scriptOf({call([this] { animation1(); }), wait(Circle::playTime() - 0.25f),
                         call([this] { animation2(); }), wait(Bolt::playTime() - 0.25f),
                         call([this] { animation3(); }), wait(Burst::playTime())});
    }

  protected:
    void animation1() {
        playSound("Effect_Lightning_2.wav");
        if (Circle* circle = addEffect<Circle>()) {
            circle->setScaleY(0.75f);
            circle->effect();
        }
    }
    void animation2() {
        playSound("Effect_Lightning_0.wav");
        if (Bolt* bolt = addEffect<Bolt>()) {
            // The offset follows the bolt's height, so a bolt 200 high is placed 80 above the
            // origin.
            bolt->effectInPosition({0, bolt->getContentSize().height * 0.4f});
        }
    }
    void animation3() {
        if (Burst* burst = addEffect<Burst>()) burst->effect();
    }
};

// Runs 0.30 + 0.31 + 0.35 = 0.96 seconds.
class EffectDarkThunderMagic final
    : public ThunderMagicScript<EffectDarkMagicCircle, EffectDarkThunder, EffectDarkMokusei> {
  public:
    static EffectDarkThunderMagic* create() {
        return engine::createAutoreleased<EffectDarkThunderMagic>();
    }
};

// Runs 0.30 + 0.31 + 0.49 = 1.10 seconds, longer because of its slower burst.
class EffectThunderMagic final
    : public ThunderMagicScript<EffectMagicCircle, EffectThunder, EffectMokusei> {
  public:
    static EffectThunderMagic* create() { return engine::createAutoreleased<EffectThunderMagic>(); }
};
