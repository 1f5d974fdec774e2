/*
 * Shares one touch between scrolling and a list menu. The scroll view handles the touch from start
 * to end, while the menu is offered its start and later gets, through finishMenuTouch, a press or
 * a cancellation. In between, menuHasTouch_ records whether the menu accepted the start.
 */
#include "ScrollViewEx.h"

#include "engine/input/Touch.h"
#include "engine/scene/Director.h"

ScrollViewEx* ScrollViewEx::create(engine::Size viewSize) {
    return engine::createAutoreleased<ScrollViewEx>(viewSize);
}

bool ScrollViewEx::init(engine::Size viewSize) {
    if (!ScrollView::init(viewSize)) return false;
    menuHasTouch_ = false;
    return true;
}

void ScrollViewEx::registerWithTouchDispatcher() {
    engine::Director::getInstance().getTouchDispatcher().addHandler(this, kTouchPriority, true);
}

bool ScrollViewEx::onTouchBegan(engine::Touch* touch) {
    touchStart_ = touch->getLocationInView();
    if (menu_ && getViewRect().containsPoint(touch->getLocation())) {
        menuHasTouch_ = menu_->onTouchBegan(touch);
    }
    return ScrollView::onTouchBegan(touch);
}

void ScrollViewEx::onTouchEnded(engine::Touch* touch) {
    // A pressed row may remove this list; it must outlive its own handler.
    engine::RefPtr<ScrollViewEx> keep(this);
    // Measured in a straight line from start to end: a finger lifted 6 across and 8 down from its
    // start is 10 away, which no longer counts as a tap.
    finishMenuTouch(touch->getLocationInView().distance(touchStart_) < kTapSlop, touch);
    ScrollView::onTouchEnded(touch);
}

void ScrollViewEx::onTouchCancelled(engine::Touch* touch) {
    engine::RefPtr<ScrollViewEx> keep(this);
    finishMenuTouch(false, touch);
    // Not the base version: it ends through onTouchEnded, which could press.
    ScrollView::onTouchEnded(touch);
}

void ScrollViewEx::onExit() {
    // No touch object is at hand here, so the menu's cancel handler receives null.
    finishMenuTouch(false, nullptr);
    ScrollView::onExit();
}

void ScrollViewEx::finishMenuTouch(bool press, engine::Touch* touch) {
    if (menu_ && menuHasTouch_) {
        if (press) {
            menu_->onTouchEnded(touch);
        } else {
            menu_->onTouchCancelled(touch);
        }
    }
    // Cleared after a press and a cancellation alike, so a later onExit has nothing left to
    // cancel.
    menuHasTouch_ = false;
}
