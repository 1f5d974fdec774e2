// The tap test shared by the field's pictures and the gold box: a rectangle
// of the node's unscaled content size centred on its position.
#pragma once

#include "engine/scene/Node.h"

inline bool centredRectContains(const engine::Node& node, engine::Vec2 point) {
    const engine::Size& size = node.getContentSize();
    engine::Vec2 centre = node.getPosition();
    engine::Rect rect(centre.x - size.width * 0.5f, centre.y - size.height * 0.5f, size.width,
                      size.height);
    return rect.containsPoint(point);
}
