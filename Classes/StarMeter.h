// An achievement's three-star rating, centred on the meter's position; the
// first `starNum` stars are lit. Every star has tag 2.
#pragma once

#include "engine/scene/Node.h"

class StarMeter : public engine::Node {
  public:
    static constexpr int kStarTag = 2;
    static constexpr int kStars = 3;

    static StarMeter* create(int litStars);
    StarMeter() = default;

    virtual bool init(int litStars);
    virtual int getStarNum() const { return starNum_; }
    virtual void setStarNum(int stars) { starNum_ = stars; }

  private:
    int starNum_ = 0;
};
