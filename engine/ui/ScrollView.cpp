/*
 * Scrolls a container node behind a fixed window, by drag or by code. The container's position is
 * the only record of the offset, so drags, direct sets and glides all write to the same place, and
 * a running glide is stopped before another of them takes over. tracking_ marks a claimed touch
 * and dragging_ that it has moved the content; endTouch clears both. Drawing is clipped to the
 * same world rectangle that decides whether a touch is claimed.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Lets stopGliding end the glide alone, leaving actions with other tags on the container running.
constexpr int kGlideActionTag = 0x5C011;
constexpr float kAnimatedOffsetSeconds = 0.15f;

// Offset along one axis kept in [lowest, 0]; a content that fits stays put.
float clampAxis(float wanted, float current, float lowest) {
    // A view of 300 over a content of 500 has lowest = -200, so -250 becomes -200 and 20 becomes
    // 0. Over a content of 200 lowest is 100, above the upper bound of 0, a range std::clamp does
    // not allow.
    if (lowest >= 0.f) return current;
    return std::clamp(wanted, lowest, 0.f);
}

}  // namespace

ScrollView* ScrollView::create(Size viewSize) {
    return createAutoreleased<ScrollView>(viewSize);
}

bool ScrollView::init(Size viewSize) {
    if (!Layer::init()) return false;
    container_ = Node::create();
    // Makes the container's position its bottom-left corner, which the offset arithmetic relies
    // on.
    container_->setIgnoreAnchorPointForPosition(true);
    container_->setAnchorPoint({0, 0});
    addChild(container_);
    setViewSize(viewSize);
    // Content starts as large as the view, so dragging moves nothing until a larger size is set.
    setContentSize(viewSize);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setViewSize(Size size) {
    // The container stays where it is, so its offset may lie outside the new drag range until a
    // drag or a new offset moves it.
    viewSize_ = size;
}

void ScrollView::setContentSize(const Size& size) {
    Layer::setContentSize(size);
    // Layer::init sets a size before the container exists.
    if (container_) container_->setContentSize(size);
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedOffsetSeconds);
        return;
    }
    // A glide left running would go on moving the container away from the offset set here.
    stopGliding();
    container_->setPosition(offset);
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    stopGliding();
    Action* glide = MoveTo::create(seconds, offset);
    glide->setTag(kGlideActionTag);
    container_->runAction(glide);
}

void ScrollView::stopGliding() {
    container_->stopActionByTag(kGlideActionTag);
}

Vec2 ScrollView::getContentOffset() const {
    return container_->getPosition();
}

Vec2 ScrollView::getMinContainerOffset() const {
    const Size& content = container_->getContentSize();
    // Scale counts: a view 320 wide over a content 400 wide at scale 2 gives 320 - 800 = -480.
    return {viewSize_.width - content.width * container_->getScaleX(),
            viewSize_.height - content.height * container_->getScaleY()};
}

Vec2 ScrollView::clampedForDrag(Vec2 wanted) const {
    Vec2 current = getContentOffset();
    Vec2 lowest = getMinContainerOffset();
    bool horizontal = direction_ != ScrollDirection::Vertical;
    bool vertical = direction_ != ScrollDirection::Horizontal;
    return {horizontal ? clampAxis(wanted.x, current.x, lowest.x) : current.x,
            vertical ? clampAxis(wanted.y, current.y, lowest.y) : current.y};
}

Rect ScrollView::getViewRect() const {
    Vec2 corners[4] = {convertToWorldSpace({0, 0}), convertToWorldSpace({viewSize_.width, 0}),
                       convertToWorldSpace({viewSize_.width, viewSize_.height}),
                       convertToWorldSpace({0, viewSize_.height})};
    // Takes the box around all four corners, so a rotated view yields an upright rectangle larger
    // than its window.
    auto [minX, maxX] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    auto [minY, maxY] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    return {minX, minY, maxX - minX, maxY - minY};
}

bool ScrollView::isShownOnScreen() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (tracking_ || !isShownOnScreen() || !getViewRect().containsPoint(touch->getLocation())) {
        return false;
    }
    // A touch catches a gliding content where it is, and the drag continues from that offset.
    stopGliding();
    tracking_ = true;
    dragging_ = false;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!tracking_) return;
    // Node-space delta, so a scaled scroll view follows the finger exactly.
    Vec2 delta =
        convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    Vec2 before = getContentOffset();
    Vec2 after = clampedForDrag(before + delta);
    // A move that the clamp cancels entirely, such as pulling past an edge, does not count as
    // dragging. Once set, dragging_ stays true until the touch ends.
    if (after == before) return;
    dragging_ = true;
    container_->setPosition(after);
}

void ScrollView::onTouchEnded(Touch* /*touch*/) {
    endTouch();
}

// Not through onTouchEnded: a subclass may take an end for a press.
void ScrollView::onTouchCancelled(Touch* /*touch*/) {
    endTouch();
}

void ScrollView::onExit() {
    // Leaving the scene during a touch would otherwise leave tracking_ set, and onTouchBegan would
    // refuse later touches.
    endTouch();
    Layer::onExit();
}

void ScrollView::endTouch() {
    tracking_ = false;
    dragging_ = false;
}

void ScrollView::visit(Renderer& renderer, const DrawState& parentState) {
    // Returns before pushClip, so each push below is matched by its pop.
    if (!clipping_ || !isVisible()) {
        Layer::visit(renderer, parentState);
        return;
    }
    renderer.pushClip(getViewRect());
    Layer::visit(renderer, parentState);
    renderer.popClip();
}

}  // namespace engine
