// Two crossing gusts, a whirlwind, then a storm of gusts scattered around it.
#pragma once

#include <cstdint>

#include "HxEffect/BaseEffectManager.h"

class EffectTornado final : public BaseEffectManager {
  public:
    static EffectTornado* create() { return engine::createAutoreleased<EffectTornado>(); }
    engine::Action* effectDefinition() override;

  private:
    static constexpr std::int32_t kGusts = 15;

    void animation1();
    void animation2();
    void animation3();

    std::int32_t counter_ = kGusts;
    float interval_ = 0.01f;
};
