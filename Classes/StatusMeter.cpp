/*
 * Turns a pair of point counts into a percentage and shows it by stretching a fill picture over a
 * frame. Each change goes through the same steps: update the points, compute the percentage, let
 * showPercent() move the fill, then store the percentage. The children are found by tag, so a
 * missing picture only skips the drawing.
 */
#include "StatusMeter.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/Action.h"
#include "engine/render/Sprite.h"

namespace {
constexpr float kAnimationSeconds = 0.5f;

// The enum's number selects the file: version 1 with "MeterMax_%d.png" gives "MeterMax_1.png".
engine::Sprite* meterPicture(const char* format, kMeterVers ver) {
    char name[32];
    std::snprintf(name, sizeof name, format, static_cast<int>(ver));
    return engine::Sprite::create(name);
}
}  // namespace

StatusMeter* StatusMeter::create(kMeterVers ver, long long maxPoint, long long statusPoint) {
    return engine::createAutoreleased<StatusMeter>(ver, maxPoint, statusPoint);
}

bool StatusMeter::initWithMeterVer(kMeterVers ver, long long maxPoint, long long statusPoint) {
    if (!Node::init()) return false;
    meterVer_ = ver;
    meterMaxPoint_ = maxPoint;
    meterStatusPoint_ = statusPoint;
    double percent = std::min(percentOfPoints(), 100.0);
    meterPercent_ = static_cast<float>(percent);
    if (engine::Sprite* fill = meterPicture("MeterMax_%d.png", ver)) {
        addChild(fill, 2, kFillTag);
        setContentSize(fill->getContentSize());
    }
    if (engine::Sprite* frame = meterPicture("MeterFrame_%d.png", ver)) {
        addChild(frame, 1, kFrameTag);
    }
    showPercent(percent, false);
    return true;
}

double StatusMeter::percentOfPoints() const {
    // Guards the division below; a maximum of 0 or less counts as 0 percent.
    if (meterMaxPoint_ <= 0) return 0.0;
    double percent = static_cast<double>(meterStatusPoint_) / meterMaxPoint_ * 100.0;
    return std::max(percent, 0.0);
}

bool StatusMeter::setPoint(long long statusPoint, bool animate) {
    meterStatusPoint_ = statusPoint;
    double percent = percentOfPoints();
    showPercent(percent, animate);
    meterPercent_ = static_cast<float>(percent);
    return percent <= 0.0;
}

bool StatusMeter::addPoint(long long delta, bool animate) {
    meterStatusPoint_ += delta;
    // Only the percentage is capped, not the points: 90 of 100 plus 30 stores 120 points and shows
    // 100%. A later loss is taken from the 120.
    double percent = std::min(percentOfPoints(), 100.0);
    showPercent(percent, animate);
    meterPercent_ = static_cast<float>(percent);
    // Exact comparison works because the clamps yield precisely 0.0 and 100.0 at the ends.
    return percent == 0.0 || percent == 100.0;
}

void StatusMeter::showPercent(double percent, bool animate) {
    engine::Node* fill = getChildByTag(kFillTag);
    if (!fill) return;
    float width = fill->getContentSize().width;
    float share = static_cast<float>(percent * 0.01);
    // Scaling works around the fill's centre, so the centre moves left by half the lost width to
    // hold the left end still. For a width of 200 at 25%, x is 25 - 100 = -75; the bar is then 50
    // wide and runs from -100 to -50.
    engine::Vec2 place(width * 0.5f * share - width * 0.5f, fill->getPosition().y);
    if (animate) {
        fill->runAction(
            engine::Spawn::create(engine::ScaleTo::create(kAnimationSeconds, share, 1.f),
                                  engine::MoveTo::create(kAnimationSeconds, place)));
    } else {
        fill->setScaleX(share);
        fill->setPosition(place);
    }
}
