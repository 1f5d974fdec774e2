// A renderer that draws nothing and keeps every textured draw it is given:
// what a scene really draws, with which texture and blend mode.
//
//     test::DrawRecorder drawn;
//     engine::Director::getInstance().drawScene(drawn);
//     for (const auto& d : drawn.draws) ... d.texture, d.mode, d.corners
#pragma once

#include <array>
#include <vector>

#include "engine/render/Renderer.h"

namespace test {

class DrawRecorder : public engine::Renderer {
  public:
    struct Draw {
        const engine::Texture* texture;
        engine::BlendMode mode;
        std::array<engine::Vec2, 4> corners;
    };
    void drawTexture(const engine::Texture& texture, const engine::Rect&,
                     const engine::Vec2 corners[4], engine::Color4B,
                     engine::BlendMode mode) override {
        draws.push_back({&texture, mode, {corners[0], corners[1], corners[2], corners[3]}});
    }
    void fillQuad(const engine::Vec2[4], engine::Color4B, engine::BlendMode) override {}
    void pushClip(const engine::Rect&) override {}
    void popClip() override {}

    std::vector<Draw> draws;
};

}  // namespace test
