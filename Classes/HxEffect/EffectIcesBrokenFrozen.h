// Ice crystals shattering all around, then a ring of frozen shards.
#pragma once

#include <cstdint>

#include "HxEffect/BaseEffectManager.h"

class EffectIcesBrokenFrozen final : public BaseEffectManager {
  public:
    static EffectIcesBrokenFrozen* create() {
        return engine::createAutoreleased<EffectIcesBrokenFrozen>();
    }
    engine::Action* effectDefinition() override;

  private:
    void animation1();
    void animation2();

    std::int32_t counter_ = 7;
    float interval_ = 0.05f;
    std::int32_t shards_ = 5;
};
