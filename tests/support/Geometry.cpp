#include "Geometry.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/LabelBMFont.h"
#include "engine/scene/Node.h"

namespace test {

namespace {
engine::Rect worldOf(const engine::Node* node, const engine::Rect& local) {
    const engine::Vec2 corners[] = {node->convertToWorldSpace({local.minX(), local.minY()}),
                                    node->convertToWorldSpace({local.maxX(), local.minY()}),
                                    node->convertToWorldSpace({local.maxX(), local.maxY()}),
                                    node->convertToWorldSpace({local.minX(), local.maxY()})};
    float minX = corners[0].x;
    float maxX = minX;
    float minY = corners[0].y;
    float maxY = minY;
    for (const engine::Vec2& c : corners) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

// Climbs to the root, since a hidden or fully transparent ancestor counts as hiding the node too.
bool shown(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible() || node->getOpacity() == 0) return false;
    return true;
}

void collectOutside(const engine::Node* node, const engine::Rect& box,
                    std::vector<std::string>& out) {
    if (auto* label = dynamic_cast<const engine::LabelBMFont*>(node)) {
        const engine::Rect ink = inkBox(label);
        // Labels without ink, such as empty ones, are skipped because they draw nothing that could
        // stick out.
        if (shown(label) && ink.size.width > 0 && !inside(ink, box))
            out.push_back("\"" + label->getString() + "\" at " + describe(ink) + " in " +
                          describe(box));
    }
    // Runs for labels too, so nodes nested in a label are checked as well.
    for (const engine::Node* child : node->getChildren()) collectOutside(child, box, out);
}
}  // namespace

engine::Rect worldBox(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return worldOf(node, engine::Rect(0, 0, s.width, s.height));
}

engine::Rect inkBox(const engine::LabelBMFont* label) {
    return worldOf(label, label->getInkBounds());
}

bool inside(const engine::Rect& inner, const engine::Rect& outer, float slack) {
    // With the default slack of 0.5 and an outer right edge at 100, an inner edge at 100.4 passes
    // and one at 100.6 fails.
    return inner.minX() >= outer.minX() - slack && inner.maxX() <= outer.maxX() + slack &&
           inner.minY() >= outer.minY() - slack && inner.maxY() <= outer.maxY() + slack;
}

std::string describe(const engine::Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f) to (%.1f, %.1f)", r.minX(), r.minY(), r.maxX(),
                  r.maxY());
    return text;
}

std::vector<std::string> labelsOutside(const engine::Node* root, const engine::Rect& box) {
    std::vector<std::string> out;
    collectOutside(root, box, out);
    return out;
}

}  // namespace test
