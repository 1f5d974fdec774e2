// Two crossing flames, then a blast.
#pragma once

#include "HxEffect/BaseEffectManager.h"

// Plays through the inherited effect calls; the private stages are reached from the script that
// effectDefinition() returns.
class EffectCrossFire final : public BaseEffectManager {
  public:
    static EffectCrossFire* create() { return engine::createAutoreleased<EffectCrossFire>(); }
    engine::Action* effectDefinition() override;

  private:
    void animation1();
    void animation2();
    void animation3();
};
