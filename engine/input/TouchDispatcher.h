// Targeted touch dispatch with priorities and swallowing.
//
// Handlers are asked in ascending priority (lower value first); equal
// priorities in the order they were added. For a new touch each handler's
// onTouchBegan is called until one that swallows claims it; handlers that
// claim without swallowing let the touch go on to the next. Moves, ends and
// cancels go only to the handlers that claimed the touch.
//
// Handlers may be added or removed from inside a callback; a removed handler
// gets nothing more, an added one takes part from the next touch. The
// dispatcher holds no references: a handler removes itself before it dies.
//
// Common priorities: scroll lists -999, menus kMenuHandlerPriority (-128),
// layers 0.
#pragma once

#include <memory>
#include <vector>

#include "engine/input/Touch.h"

namespace engine {

inline constexpr int kMenuHandlerPriority = -128;

class TouchDispatcher {
  public:
    void addHandler(TouchHandler* handler, int priority, bool swallows);
    void removeHandler(TouchHandler* handler);
    bool hasHandler(const TouchHandler* handler) const;
    // While false, touches are dropped (for example during a transition).
    void setDispatchEvents(bool on) { enabled_ = on; }
    bool isDispatchingEvents() const { return enabled_; }

    void touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled(Touch* touch);
    void clear();

  private:
    struct Entry;
    enum class Phase { Moved, Ended, Cancelled };
    void deliver(Touch* touch, Phase phase);
    std::vector<std::shared_ptr<Entry>> entries_;
    bool enabled_ = true;
};

// Receives the device back key (Esc on the desktop).
class KeypadHandler {
  public:
    virtual ~KeypadHandler();
    virtual void keyBackClicked() {}
};

class KeypadDispatcher {
  public:
    void addHandler(KeypadHandler* handler);
    void removeHandler(KeypadHandler* handler);
    // Tells the most recently added handler.
    void backClicked();
    void clear() { handlers_.clear(); }

  private:
    std::vector<KeypadHandler*> handlers_;
};

}  // namespace engine
