// A rain of slow swords, one large sword, then a slow splash.
#pragma once

#include <cstdint>

#include "HxEffect/BaseEffectManager.h"

class EffectSwordsRain final : public BaseEffectManager {
  public:
    static EffectSwordsRain* create() { return engine::createAutoreleased<EffectSwordsRain>(); }
    engine::Action* effectDefinition() override;

  private:
    void animation1();
    void animation2();
    void animation3();

    engine::SpriteBatchNode* batch_ = nullptr;  // child of this node
    float rainSlowMotion_ = 2.0f;
    std::int32_t swords_ = 10;
    float bigSwordSlowMotion_ = 2.5f;
    float splashSlowMotion_ = 2.5f;
};
