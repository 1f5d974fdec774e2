// A full-screen layer that claims and counts every touch it is offered
// (priority 0, swallowing once touch is enabled): it shows what the layers
// above it let through.
#pragma once

#include "engine/scene/Scene.h"

namespace test {

class CountingLayer : public engine::Layer {
  public:
    static CountingLayer* create() { return engine::createAutoreleased<CountingLayer>(); }
    bool onTouchBegan(engine::Touch*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

}  // namespace test
