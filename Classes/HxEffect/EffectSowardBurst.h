// A sword falling slowly onto the target, then a splash.
#pragma once

#include "HxEffect/BaseEffectManager.h"

class EffectSowardBurst final : public BaseEffectManager {
  public:
    static EffectSowardBurst* create() { return engine::createAutoreleased<EffectSowardBurst>(); }
    engine::Action* effectDefinition() override;

  private:
    void animation1();
    void animation2();

    float slowMotion_ = 1.5f;
};
