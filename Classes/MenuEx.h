// A menu that accepts touches only inside a rectangle of the screen.
//
// Scrolled lists use it so that buttons scrolled out of the visible window
// cannot be pressed: set `viewRect` to the list's visible area in world
// coordinates. An all-zero rectangle (the default) means no restriction.
#pragma once

#include "engine/ui/Menu.h"

class MenuEx : public engine::Menu {
  public:
    // An empty, initialised menu; null on failure.
    static MenuEx* create();
    MenuEx() = default;
    ~MenuEx() override = default;

    bool init() override;
    bool onTouchBegan(engine::Touch* touch) override;
    virtual void setViewRect(const engine::Rect& rect) { viewRect_ = rect; }
    virtual engine::Rect getViewRect() const { return viewRect_; }

  private:
    engine::Rect viewRect_;
};
