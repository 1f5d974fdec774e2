// A boss of the battle: the sprite "Boss_<id>.png".
#pragma once

#include "engine/render/Sprite.h"

class Boss : public engine::Sprite {
  public:
    // Null (logged by the engine) when the picture is missing.
    static Boss* create(int bossId);
    Boss() = default;
    using Sprite::init;
    virtual bool init(int bossId);
};
