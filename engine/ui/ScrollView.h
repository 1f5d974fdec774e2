// A scrolling window onto a larger content.
//
// The scroll view shows its view size (the visible window, from its
// bottom-left corner) of a container node that the owner fills:
//
//     auto* list = engine::ScrollView::create({320, 300});
//     list->setDirection(engine::ScrollDirection::Vertical);
//     list->setContentSize({320, rowHeight * rows});     // the container's size
//     list->setContentOffset({0, 300 - rowHeight * rows}); // show the top
//     list->getContainer()->addChild(menu);
//
// The content offset is the container's position in the scroll view; (0, 0)
// puts the content's bottom-left corner at the view's bottom-left corner.
// Dragging moves the content with the finger along the allowed direction,
// kept between getMinContainerOffset() and (0, 0) so the view never shows
// past the content's edges; along an axis where the content fits inside the
// view, dragging does not move it. setContentOffset is not clamped.
//
// Touch: registered like a layer (priority 0, swallowing) while touch is
// enabled; a subclass changes that by overriding registerWithTouchDispatcher.
// onTouchBegan claims a touch that starts inside the visible rectangle while
// the view and its ancestors are visible. The handlers are public and virtual
// so a subclass can extend them and call these versions.
//
// Drawing clips the content to the visible rectangle (on by default).
#pragma once

#include "engine/scene/Scene.h"

namespace engine {

enum class ScrollDirection { Horizontal, Vertical, Both };

class ScrollView : public Layer {
  public:
    static ScrollView* create(Size viewSize = {});
    bool init() override { return init(Size{}); }
    bool init(Size viewSize);

    void setDirection(ScrollDirection direction) { direction_ = direction; }
    ScrollDirection getDirection() const { return direction_; }
    void setViewSize(Size size);
    Size getViewSize() const { return viewSize_; }
    // The scrolled content; add what should scroll to it.
    Node* getContainer() const { return container_; }
    // Sets the size of the scrolled content (the container).
    void setContentSize(const Size& size) override;

    // With `animated`, the content glides there in 0.15 s.
    void setContentOffset(Vec2 offset, bool animated = false);
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    Vec2 getContentOffset() const;
    // The lowest offset dragging reaches: view size minus scaled content size.
    Vec2 getMinContainerOffset() const;
    Vec2 getMaxContainerOffset() const { return {0, 0}; }

    // The visible rectangle in world coordinates.
    Rect getViewRect() const;
    void setClippingToBounds(bool clipping) { clipping_ = clipping; }
    bool isClippingToBounds() const { return clipping_; }
    // True while a claimed touch has moved the content.
    bool isDragging() const { return dragging_; }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

    void visit(Renderer& renderer, const DrawState& parentState) override;

  private:
    bool isShownOnScreen() const;
    // `wanted` kept inside the drag range, axis by axis.
    Vec2 clampedForDrag(Vec2 wanted) const;
    void stopGliding();
    void endTouch();

    ScrollDirection direction_ = ScrollDirection::Both;
    Size viewSize_;
    Node* container_ = nullptr;  // a child
    bool clipping_ = true;
    bool tracking_ = false;
    bool dragging_ = false;
};

}  // namespace engine
