// Nine meteors struck one after another around a circle of radius 35.
#pragma once

#include <cstdint>

#include "HxEffect/BaseEffectManager.h"

class EffectMeteorsCircle final : public BaseEffectManager {
  public:
    static EffectMeteorsCircle* create() {
        return engine::createAutoreleased<EffectMeteorsCircle>();
    }
    engine::Action* effectDefinition() override;

  private:
    void animation1();

    std::int32_t angle_ = 360;  // degrees of the next meteor, counting down by 45
    float interval_ = 0.05f;
};
