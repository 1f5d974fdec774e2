/*
 * Keeps touch handlers in a list sorted by priority and remembers in each entry which touch ids
 * its handler claimed. A new touch walks the list and records claims; later phases go through
 * deliver(), which looks those claims up again. Both walk a copy of the list, so callbacks may
 * change the original. The entries themselves are shared between copy and original, which is how a
 * removal reaches a walk already running.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/scene/Director.h"

namespace engine {

struct TouchDispatcher::Entry {
    TouchHandler* handler = nullptr;
    int priority = 0;
    bool swallows = false;
    bool alive = true;
    std::vector<int> claimed;  // ids of the touches this handler took

    bool claims(int id) const {
        return std::find(claimed.begin(), claimed.end(), id) != claimed.end();
    }
    void release(int id) {
        claimed.erase(std::remove(claimed.begin(), claimed.end(), id), claimed.end());
    }
};

TouchHandler::~TouchHandler() = default;
KeypadHandler::~KeypadHandler() = default;

Vec2 Touch::getLocation() const {
    return Director::getInstance().convertToGL(current_);
}
Vec2 Touch::getPreviousLocation() const {
    return Director::getInstance().convertToGL(previous_);
}
Vec2 Touch::getStartLocation() const {
    return Director::getInstance().convertToGL(start_);
}

void TouchDispatcher::addHandler(TouchHandler* handler, int priority, bool swallows) {
    if (!handler || hasHandler(handler)) return;
    auto entry = std::make_shared<Entry>();
    entry->handler = handler;
    entry->priority = priority;
    entry->swallows = swallows;
    // upper_bound finds the first entry with a greater priority, so equals keep their order:
    // adding 0 to -128, 0, 5 puts it between 0 and 5.
    auto it = std::upper_bound(entries_.begin(), entries_.end(), priority,
                               [](int p, const auto& e) { return p < e->priority; });
    entries_.insert(it, std::move(entry));
}

void TouchDispatcher::removeHandler(TouchHandler* handler) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [handler](const auto& e) { return e->handler == handler; });
    if (it == entries_.end()) return;
    (*it)->alive = false;
    // A running walk still holds this entry in its copy; erasing alone would not stop it from
    // calling the handler, so the cleared alive flag does.
    entries_.erase(it);
}

bool TouchDispatcher::hasHandler(const TouchHandler* handler) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [handler](const auto& e) { return e->handler == handler; });
}

void TouchDispatcher::touchBegan(Touch* touch) {
    // A touch that begins while dispatch is off gets no claims, so its later moves and end reach
    // nobody even if dispatch is on again by then.
    if (!enabled_) return;
    auto snapshot = entries_;
    for (auto& e : snapshot) {
        if (!e->alive) continue;
        bool claimed = e->handler->onTouchBegan(touch);
        if (!claimed) continue;
        // The handler may have removed itself during the call. It then records no claim, but its
        // answer still swallows the touch below.
        if (e->alive) e->claimed.push_back(touch->getId());
        if (e->swallows) break;
    }
}

void TouchDispatcher::deliver(Touch* touch, Phase phase) {
    auto snapshot = entries_;
    for (auto& e : snapshot) {
        if (!e->alive || !e->claims(touch->getId())) continue;
        // The claim is dropped before the callback, while the entry is known to be current; a
        // touch id used again later starts unclaimed.
        if (phase != Phase::Moved) e->release(touch->getId());
        switch (phase) {
            case Phase::Moved:
                e->handler->onTouchMoved(touch);
                break;
            case Phase::Ended:
                e->handler->onTouchEnded(touch);
                break;
            case Phase::Cancelled:
                e->handler->onTouchCancelled(touch);
                break;
        }
        // touchBegan stopped at this handler, so nobody after it was offered the touch.
        if (e->swallows) break;
    }
}

// Moves and ends still reach their claimers while dispatch is off, so a
// touch never stays half-pressed.
void TouchDispatcher::touchMoved(Touch* touch) {
    deliver(touch, Phase::Moved);
}
void TouchDispatcher::touchEnded(Touch* touch) {
    deliver(touch, Phase::Ended);
}
void TouchDispatcher::touchCancelled(Touch* touch) {
    deliver(touch, Phase::Cancelled);
}

// Marks the entries dead first, so that a walk in progress stops calling them too.
void TouchDispatcher::clear() {
    for (auto& e : entries_) e->alive = false;
    entries_.clear();
}

// Adding a handler again does not move it to the top; it must be removed first.
void KeypadDispatcher::addHandler(KeypadHandler* handler) {
    if (std::find(handlers_.begin(), handlers_.end(), handler) == handlers_.end())
        handlers_.push_back(handler);
}

void KeypadDispatcher::removeHandler(KeypadHandler* handler) {
    handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), handler), handlers_.end());
}

void KeypadDispatcher::backClicked() {
    if (!handlers_.empty()) handlers_.back()->keyBackClicked();
}

}  // namespace engine
