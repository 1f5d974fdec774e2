// An ice sword strike followed by a large blast.
#pragma once

#include "HxEffect/BaseEffectManager.h"

class EffectIceSwordBurn final : public BaseEffectManager {
  public:
    static EffectIceSwordBurn* create() { return engine::createAutoreleased<EffectIceSwordBurn>(); }
    engine::Action* effectDefinition() override;

  private:
    void animation1();
    void animation2();
};
