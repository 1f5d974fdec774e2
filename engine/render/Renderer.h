// What nodes draw with.
//
// A Renderer paints into one output (a window or a memory surface) that shows
// the whole design area, stretched to fit. Nodes pass world coordinates in
// design points (y up); the renderer maps them to its pixels.
// Corners are given in the order bottom-left, bottom-right, top-right, top-left.
#pragma once

#include "engine/base/Types.h"

namespace engine {

class Texture;

class Renderer {
  public:
    virtual ~Renderer() = default;
    // Draws the `source` rectangle (texture pixels, origin top-left) onto the
    // quad, multiplied by `modulate` (tint and opacity).
    virtual void drawTexture(const Texture& texture, const Rect& source, const Vec2 corners[4],
                             Color4B modulate, BlendMode mode) = 0;
    virtual void fillQuad(const Vec2 corners[4], Color4B color, BlendMode mode) = 0;
    // Restricts drawing to a world rectangle, intersected with the enclosing clip.
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
};

}  // namespace engine
