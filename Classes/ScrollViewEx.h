// A scroll view that owns every touch starting in its visible window and
// decides, when the finger lifts, whether the touch was a tap or a drag.
//
// It registers at touch priority -999 (ahead of every menu, -128), swallowing.
// A touch that begins inside the visible rectangle is also offered to the
// list menu; when it ends less than 10 points (view coordinates) from where
// it began, the menu gets the end and presses the selected button; otherwise
// the menu gets a cancellation and nothing is pressed. A cancelled touch, or
// the view leaving the scene mid-touch, cancels the menu's touch too.
//
//     auto* list = ScrollViewEx::create({320, 300});
//     list->setDirection(engine::ScrollDirection::Vertical);
//     list->setContentSize({320, rowHeight * rows});
//     list->setContentOffset({0, 300 - rowHeight * rows});
//     auto* menu = MenuEx::create();
//     menu->setViewRect({x, y, 320, 300});   // the list's visible area on screen
//     list->getContainer()->addChild(menu);
//     list->setMenu(menu);
#pragma once

#include "MenuEx.h"
#include "engine/ui/ScrollView.h"

class ScrollViewEx : public engine::ScrollView {
  public:
    static constexpr int kTouchPriority = -999;
    static constexpr float kTapSlop = 10.f;

    static ScrollViewEx* create(engine::Size viewSize = {});
    ScrollViewEx() = default;
    ~ScrollViewEx() override = default;

    bool init() override { return init(engine::Size{}); }
    bool init(engine::Size viewSize);
    // The list menu that receives taps (kept alive while set).
    void setMenu(MenuEx* menu) { menu_ = menu; }
    MenuEx* getMenu() const { return menu_.get(); }
    bool menuHasTouch() const { return menuHasTouch_; }

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void onExit() override;

  protected:
    void registerWithTouchDispatcher() override;

  private:
    // Ends the menu's share of the touch: a press, or a cancellation.
    void finishMenuTouch(bool press, engine::Touch* touch);

    engine::Vec2 touchStart_;
    engine::RefPtr<MenuEx> menu_;
    bool menuHasTouch_ = false;
};
