// A red count badge ("Icon_Badge.png" with the number on it). Setting the
// count to 0 removes the badge from its parent.
#pragma once

#include "engine/render/Sprite.h"

class Badge : public engine::Sprite {
  public:
    static constexpr int kCountTag = 2;

    // Null when "Icon_Badge.png" is missing.
    static Badge* create(int count);
    Badge() = default;

    virtual bool init(int count);
    virtual int getCnt() const { return cnt_; }
    virtual void setCnt(int count) { cnt_ = count; }

    void setCntLbl(int count);
    void incrementCnt();

  private:
    int cnt_ = 0;
};
