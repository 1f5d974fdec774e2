// A bar meter for hit points and achievement progress: a frame (tag 2) and
// a fill (tag 3) that shrinks towards its left end as the percentage falls.
//
// `meterPercent` is meterStatusPoint / meterMaxPoint x 100. setPoint keeps it
// at 0 or more but lets it pass 100 (an overfull bar); addPoint keeps it in
// 0-100. A maximum of 0 or less shows an empty bar. Missing pictures leave
// the bar invisible but the points still count.
#pragma once

#include "engine/scene/Node.h"

enum kMeterVers {
    kMeterVerBossHp = 0,
    kMeterVerHeroHp = 1,
    kMeterVerAchievement = 2,
};

class StatusMeter : public engine::Node {
  public:
    static constexpr int kFrameTag = 2;
    static constexpr int kFillTag = 3;

    static StatusMeter* create(kMeterVers ver, long long maxPoint, long long statusPoint);
    StatusMeter() = default;

    virtual bool initWithMeterVer(kMeterVers ver, long long maxPoint, long long statusPoint);
    bool init(kMeterVers ver, long long maxPoint, long long statusPoint) {
        return initWithMeterVer(ver, maxPoint, statusPoint);
    }
    // Adds `delta` to the points; true when the bar is now empty or full.
    virtual bool addPoint(long long delta, bool animate);
    // Sets the points; true when the bar is now empty.
    virtual bool setPoint(long long statusPoint, bool animate);
    virtual kMeterVers getMeterVer() const { return meterVer_; }
    virtual void setMeterVer(kMeterVers ver) { meterVer_ = ver; }
    virtual float getMeterPercent() const { return meterPercent_; }
    virtual void setMeterPercent(float percent) { meterPercent_ = percent; }
    virtual long long getMeterMaxPoint() const { return meterMaxPoint_; }
    virtual void setMeterMaxPoint(long long point) { meterMaxPoint_ = point; }
    virtual long long getMeterStatusPoint() const { return meterStatusPoint_; }
    virtual void setMeterStatusPoint(long long point) { meterStatusPoint_ = point; }

  private:
    // Percentage of the current points, at least 0.
    double percentOfPoints() const;
    // Scales and places the fill for `percent`; over 0.5 s when `animate`.
    void showPercent(double percent, bool animate);

    kMeterVers meterVer_ = kMeterVerBossHp;
    long long meterMaxPoint_ = 0;
    long long meterStatusPoint_ = 0;
    float meterPercent_ = 0.f;
};
