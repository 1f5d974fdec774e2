// A cell of the magic grid: "Box_MenuBtn.png" with the magic's icon (tag 3,
// additive); disabled it shows the grey "not ready" box.
#pragma once

#include "engine/ui/MenuItemSprite.h"

class MagicBtn : public engine::MenuItemImage {
  public:
    static constexpr int kTagIcon = 3;

    // Null when a box picture is missing.
    static MagicBtn* create(engine::MenuCallback press, int id);
    MagicBtn() = default;

    using MenuItemImage::init;
    bool init(engine::MenuCallback press, int id) { return initWithTarget(std::move(press), id); }
    virtual bool initWithTarget(engine::MenuCallback press, int id);
    virtual int getId() const { return id_; }
    virtual void setId(int id) { id_ = id; }

  private:
    int id_ = 0;
};
