// The boss panel's heart stock: three hearts (tags 100-102, full ones first)
// and the countdown to the next heart (tag 2), refreshed every second.
//
// It reads and changes "Heart" and "RecoverTime" of the player state.
// RecoverTime is when the stock is full again, so the stock due at any moment
// is 3 minus the hours (rounded up) still to go. The meter checks the clock
// every frame and shows each new second; whenever the stock due is above the
// one held, the hearts come back, however uneven the frames were. The
// countdown shows the time left of the current hour as "m:ss" (12:05), or
// 0:00 when nothing is recovering.
#pragma once

#include "engine/scene/Node.h"

class HeartMeter : public engine::Node {
  public:
    static constexpr int kFirstHeartTag = 100;
    static constexpr int kCountdownTag = 2;
    static constexpr int kSpentHeartTag = 1;
    static constexpr int kHeartMax = 3;
    static constexpr long kSecondsPerHeart = 3600;

    static HeartMeter* create();
    HeartMeter() = default;

    bool init() override;
    // Rebuilds the hearts and an empty countdown label.
    void installHeart();
    // Refreshes the countdown now and then at every new second of the clock.
    void scheduleStart();
    void scheduleStop();
    void updateTimeLbl();
    void update(float dt) override;
    // Spends the right-most full heart and returns how long its animation
    // takes (0.6 s). With no heart left it changes nothing and returns 0.
    float consumeHeart();

  private:
    long long shownSecond_ = 0;
};
