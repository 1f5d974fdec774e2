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
    // The base class ends touches with a null touch when the view leaves the scene.
    endTouch(touch, touch != nullptr);
}

void ScrollViewEx::onTouchCancelled(engine::Touch* touch) {
    endTouch(touch, false);
}

void ScrollViewEx::endTouch(engine::Touch* touch, bool mayPress) {
    if (menu_ && menuHasTouch_) {
        bool tap = mayPress && touch->getLocationInView().distance(touchStart_) < kTapSlop;
        if (tap) {
            menu_->onTouchEnded(touch);
        } else {
            menu_->onTouchCancelled(touch);
        }
    }
    ScrollView::onTouchEnded(touch);
    menuHasTouch_ = false;
}
