#include "FeverBanner.h"

#include <cmath>
#include <cstdio>

#include "GameConstants.h"
#include "LocalizedString.h"
#include "ScaleLabelBMFont.h"
#include "engine/scene/Scene.h"

namespace {
constexpr float kPadding = 4.f;
constexpr engine::Color4B kStrip{150, 20, 60, 190};
constexpr engine::Color3B kText{255, 236, 120};
}  // namespace

FeverBanner* FeverBanner::create(float seconds, float width) {
    return engine::createAutoreleased<FeverBanner>(seconds, width);
}

std::string FeverBanner::text(int seconds) {
    char line[128];
    std::snprintf(line, sizeof line, LocalizedString("FEVER_BANNER"), seconds);
    return line;
}

bool FeverBanner::init(float seconds, float width) {
    if (!Node::init()) return false;
    left_ = seconds;
    auto* label = ScaleLabelBMFont::create(text(static_cast<int>(std::ceil(seconds))), kMainFont,
                                           width - 3 * kPadding, 1.f);
    if (!label) return false;
    label->setColor(kText);
    const float height = label->getContentSize().height + 2 * kPadding;
    setContentSize({width, height});
    setAnchorPoint({0.5f, 0.5f});
    if (auto* strip = engine::LayerColor::create(kStrip, width, height)) addChild(strip, 0);
    label->setPosition(width * 0.5f, height * 0.5f);
    addChild(label, 1, kTagLabel);
    tick(0.f);
    // Every frame, so the count turns on the second itself.
    schedule("countdown", 0.f, [this](float dt) { tick(dt); });
    return true;
}

void FeverBanner::tick(float dt) {
    left_ = std::max(0.f, left_ - dt);
    const int seconds = static_cast<int>(std::ceil(left_));
    if (seconds == shown_) return;
    shown_ = seconds;
    if (auto* label = dynamic_cast<ScaleLabelBMFont*>(getChildByTag(kTagLabel)))
        label->setString(text(seconds));
}
