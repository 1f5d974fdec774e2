// A burning slash; when it has burnt out, a lightning strike below its centre.
#pragma once

#include "HxEffect/BaseEffectManager.h"

class EffectMeteor final : public BaseEffectManager {
  public:
    static EffectMeteor* create() { return engine::createAutoreleased<EffectMeteor>(); }
    engine::Action* effectDefinition() override;

  private:
    void animation1();
    // The slash that burnt out stood at `slashPosition` with `slashSize`.
    void animation2(engine::Vec2 slashPosition, engine::Size slashSize);
};
