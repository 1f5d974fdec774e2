#include "engine/render/LabelFit.h"

#include <algorithm>

#include "engine/render/LabelBMFont.h"

namespace engine {

namespace {
constexpr float kStep = 0.95f;
constexpr float kSmallest = 0.05f;
// Outlines reach a little past a glyph's advance: lines wrap this many label
// points short of the box on each side, so a full line's ink still fits.
constexpr float kInkAllowance = 2.f;

float wrapWidth(const Size& box, float scale) {
    return std::max(1.f, box.width / scale - 2 * kInkAllowance);
}

// The union of the label's line box and its ink, in node points.
Rect extentOf(const LabelBMFont& label) {
    const Size size = label.getContentSize();
    const Rect ink = label.getInkBounds();
    if (ink.size.width <= 0) return Rect(0, 0, size.width, size.height);
    const float minX = std::min(0.f, ink.minX()), minY = std::min(0.f, ink.minY());
    const float maxX = std::max(size.width, ink.maxX()), maxY = std::max(size.height, ink.maxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Shrinks from `from` while above `to`; true once the text fits.
bool shrinkToFit(LabelBMFont& label, const Size& box, float from, float to, float& scale) {
    for (scale = from; scale >= to; scale *= kStep)
        if (labelFits(label, box, scale)) return true;
    return false;
}
}  // namespace

bool labelFits(LabelBMFont& label, const Size& box, float scale) {
    label.setWidth(wrapWidth(box, scale));
    const Rect extent = extentOf(label);
    return extent.size.width * scale <= box.width && extent.size.height * scale <= box.height;
}

float fittedHeight(LabelBMFont& label, float boxWidth, float scale) {
    label.setWidth(wrapWidth({boxWidth, 0}, scale));
    return extentOf(label).size.height * scale;
}

float fitLabel(LabelBMFont& label, const Rect& box, const LabelFit& fit) {
    label.setAlignment(TextAlignment::Center);
    const float floor = fit.scale * fit.minShare;
    float scale = fit.scale;
    bool fits = shrinkToFit(label, box.size, fit.scale, floor, scale);
    if (!fits && !fit.smallFont.empty() && label.setFntFile(fit.smallFont))
        fits = shrinkToFit(label, box.size, fit.scale, floor, scale);
    if (!fits) shrinkToFit(label, box.size, scale, kSmallest * fit.scale, scale);
    scale = std::max(scale, kSmallest * fit.scale);
    label.setWidth(wrapWidth(box.size, scale));
    label.setScale(scale);
    // Centre what is drawn, not only the line box: outlines may reach past it.
    const Rect extent = extentOf(label);
    const Size size = label.getContentSize();
    label.setAnchorPoint({0.5f, 0.5f});
    const float dx = (extent.midX() - size.width * 0.5f) * scale;
    const float dy = (extent.midY() - size.height * 0.5f) * scale;
    const float y = fit.top ? box.maxY() - extent.size.height * scale * 0.5f : box.midY();
    label.setPosition(box.midX() - dx, y - dy);
    return scale;
}

}  // namespace engine
