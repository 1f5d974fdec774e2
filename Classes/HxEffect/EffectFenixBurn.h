// A rising phoenix, then a storm of burning slashes, each ending in a
// lightning strike.
#pragma once

#include <cstdint>

#include "HxEffect/BaseEffectManager.h"

class EffectFenixBurn final : public BaseEffectManager {
  public:
    static EffectFenixBurn* create() { return engine::createAutoreleased<EffectFenixBurn>(); }
    engine::Action* effectDefinition() override;

  private:
    void animation1();
    void animation2();
    // The slash that burnt out stood at `slashPosition` with `slashSize`.
    void animation3(engine::Vec2 slashPosition, engine::Size slashSize);

    std::int32_t counter_ = 25;
    // Both batch nodes are children of this node.
    engine::SpriteBatchNode* slashBatch_ = nullptr;
    engine::SpriteBatchNode* lightningBatch_ = nullptr;
    float interval_ = 0.05f;
};
