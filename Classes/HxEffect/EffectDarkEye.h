// Three purple lights in a triangle, then a fast dark burst.
#pragma once

#include "HxEffect/BaseEffectManager.h"

class EffectDarkEye final : public BaseEffectManager {
  public:
    static EffectDarkEye* create() { return engine::createAutoreleased<EffectDarkEye>(); }
    engine::Action* effectDefinition() override;

  private:
    void animation1();
    void animation2();

    float firstDelayFactor_ = 1.7f;
    float secondDelayFactor_ = 2.5f;
};
