// One finger (or the mouse) on the screen.
//
// Locations are kept in view coordinates (design points, origin top-left, y
// down) as the device reports them; getLocation() converts to world
// coordinates (y up) through the director.
#pragma once

#include "engine/base/Types.h"

namespace engine {

class Touch {
  public:
    Touch(int id, Vec2 viewLocation)
        : id_(id), start_(viewLocation), previous_(viewLocation), current_(viewLocation) {}
    int getId() const { return id_; }
    void moveTo(Vec2 viewLocation) {
        previous_ = current_;
        current_ = viewLocation;
    }

    Vec2 getLocationInView() const { return current_; }
    Vec2 getPreviousLocationInView() const { return previous_; }
    Vec2 getStartLocationInView() const { return start_; }
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;

  private:
    int id_;
    Vec2 start_, previous_, current_;
};

// Receives touches from the dispatcher. Returning true from onTouchBegan
// claims the touch: its moves and its end then come to this handler.
class TouchHandler {
  public:
    virtual ~TouchHandler();
    virtual bool onTouchBegan(Touch* touch) = 0;
    virtual void onTouchMoved(Touch* /*touch*/) {}
    virtual void onTouchEnded(Touch* /*touch*/) {}
    virtual void onTouchCancelled(Touch* /*touch*/) {}
};

}  // namespace engine
