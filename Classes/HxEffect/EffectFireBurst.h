// A small blast, a scatter of blasts around it, then one large blast.
#pragma once

#include <cstdint>

#include "HxEffect/BaseEffectManager.h"

class EffectFireBurst final : public BaseEffectManager {
  public:
    static EffectFireBurst* create() { return engine::createAutoreleased<EffectFireBurst>(); }
    engine::Action* effectDefinition() override;

  private:
    void animation1();
    void animation2();
    void animation3();

    engine::SpriteBatchNode* batch_ = nullptr;  // child of this node
    std::int32_t counter_ = 5;
    float interval_ = 0.1f;
};
