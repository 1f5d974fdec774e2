#include "ListFrame.h"

#include "engine/scene/Scene.h"

void addListFrame(engine::Node* parent, const engine::Rect& window, int z, int tag) {
    parent->removeChildByTag(tag);
    constexpr float kBar = 3.f;
    constexpr engine::Color4B kWood{107, 62, 38, 255};
    const float left = window.minX() - kBar, width = window.size.width + 2 * kBar;
    const float bottom = window.minY(), height = window.size.height;
    const engine::Rect bars[] = {{left, bottom - kBar, width, kBar},
                                 {left, bottom + height, width, kBar},
                                 {left, bottom, kBar, height},
                                 {left + width - kBar, bottom, kBar, height}};
    auto* frame = engine::Node::create();
    for (const engine::Rect& bar : bars) {
        auto* piece = engine::LayerColor::create(kWood, bar.size.width, bar.size.height);
        piece->setPosition(bar.origin);
        frame->addChild(piece);
    }
    parent->addChild(frame, z, tag);
}
