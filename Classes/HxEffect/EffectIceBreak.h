// A large ice crystal that drops onto the target and shatters.
#pragma once

#include "HxEffect/BaseEffectManager.h"

class EffectIceBreak final : public BaseEffectManager {
  public:
    static EffectIceBreak* create() { return engine::createAutoreleased<EffectIceBreak>(); }
    engine::Action* effectDefinition() override;

  private:
    void animation1();
    void animation2();
};
