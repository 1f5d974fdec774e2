// A dark figure rising, then dark bolts striking around it.
#pragma once

#include <cstdint>

#include "HxEffect/BaseEffectManager.h"

class EffectDarkThunders final : public BaseEffectManager {
  public:
    static EffectDarkThunders* create() { return engine::createAutoreleased<EffectDarkThunders>(); }
    engine::Action* effectDefinition() override;

  private:
    void animation1();
    void animation2();

    std::int32_t counter_ = 5;
    float interval_ = 0.2f;
};
