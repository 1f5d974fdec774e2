/*
 * Tests each new touch against the view rectangle first and passes it to the base menu only if it
 * lies inside.
 */
#include "MenuEx.h"

#include "engine/input/Touch.h"

MenuEx* MenuEx::create() {
    return engine::createAutoreleased<MenuEx>();
}

bool MenuEx::init() {
    return Menu::init();
}

bool MenuEx::onTouchBegan(engine::Touch* touch) {
    // A zero width or height alone already lifts the restriction, so a 100 x 0 rectangle lets
    // touches through everywhere.
    bool restricted = viewRect_.size.width != 0.f && viewRect_.size.height != 0.f;
    if (restricted && !viewRect_.containsPoint(touch->getLocation())) return false;
    return Menu::onTouchBegan(touch);
}
