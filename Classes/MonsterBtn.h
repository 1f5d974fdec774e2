// A cell of the picture book: "Box_MenuBtn.png" with the kind's picture, or
// a "?" and no presses while the kind is undiscovered (tag 3 either way).
// Cell i shows kind i + 1.
#pragma once

#include "engine/ui/MenuItemSprite.h"

class MonsterBtn : public engine::MenuItemImage {
  public:
    static constexpr int kTagPicture = 3;

    // Null when "Box_MenuBtn.png" is missing.
    static MonsterBtn* create(engine::MenuCallback press, int index);
    MonsterBtn() = default;

    using MenuItemImage::init;
    bool init(engine::MenuCallback press, int index) {
        return initWithTarget(std::move(press), index);
    }
    virtual bool initWithTarget(engine::MenuCallback press, int index);
    virtual int getId() const { return id_; }
    virtual void setId(int index) { id_ = index; }

  private:
    int id_ = 0;
};
