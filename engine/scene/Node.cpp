/*
 * Implements the scene tree: child ownership, transforms, enter and exit hooks, and drawing order,
 * with actions and timers passed on to the director's managers. children_ stays sorted by z-order
 * with ties in order of insertion, and visit depends on that. A parent retains a child once on
 * insertion and releases it once, on detaching or in its own destructor. Loops that call hooks
 * walk a copy of children_, so a hook that changes the list does not invalidate their iterators.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
// One counter serves all nodes, so of two siblings the one placed later has the higher number.
unsigned long long nextArrival() {
    static unsigned long long counter = 0;
    return ++counter;
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    // A child may outlive its parent through other references, so its back pointer is cleared
    // before the release. No exit hooks run here.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    // The scheduler knows nodes by pointer and must not call this one once it is gone.
    Director::getInstance().getScheduler().unscheduleAll(this);
}

// --- tree ---

void Node::addChild(Node* child) {
    // The shorter overloads supply the child's own z-order and tag. A null child is passed along
    // so the check in the last overload handles it.
    addChild(child, child ? child->zOrder_ : 0);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->tag_ : 0);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    ENGINE_ASSERT(child != nullptr, "addChild with a null child");
    if (!child) return;
    ENGINE_ASSERT(child->parent_ == nullptr, "addChild of a node that already has a parent");
    if (child->parent_) return;
    // The child is linked before its hooks run, so they can already see their parent. Under a
    // running parent it gets both enter hooks at once; otherwise they come when the parent enters.
    insertChild(child, zOrder, tag);
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Inserting z = 0 into children with orders -1, 0, 0, 2 puts the new one after both zeros and
// before the 2.
void Node::insertChild(Node* child, int zOrder, int tag) {
    child->retain();
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->arrival_ = nextArrival();
    // Upper bound keeps ties in insertion order.
    auto it = std::upper_bound(children_.begin(), children_.end(), zOrder,
                               [](int z, const Node* n) { return z < n->zOrder_; });
    children_.insert(it, child);
}

const std::vector<Node*>& Node::getChildren() const {
    return children_;
}

// Searches direct children only; when tags repeat, the first in drawing order wins.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

// A node that is not a direct child of this one is ignored.
void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) detachChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // The parent check skips a child that an earlier child's exit hook has already moved
    // elsewhere.
    auto snapshot = children_;
    for (Node* child : snapshot)
        if (child->parent_ == this) detachChild(child, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    // This may release the last reference, so the node must not be used afterwards unless the
    // caller holds one.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // Keep the child alive through its exit hooks even if they drop references.
    RefPtr<Node> keep(child);
    // Exit hooks and cleanup run while the child is still linked, so they can reach the parent. A
    // child that is not running gets no exit hooks.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the node's actions and timers stay registered, which suits a node that will
    // be added again.
    if (cleanup) child->cleanup();
    // Searched for only now because a hook may already have removed the child; the test then
    // prevents a second release.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
        child->parent_ = nullptr;
        child->release();
    }
}

void Node::setZOrder(int zOrder) {
    if (!parent_) {
        zOrder_ = zOrder;
        return;
    }
    auto& siblings = parent_->children_;
    // Reinserting puts the node last among equals even if its order is unchanged: with A and B at
    // 0 and C at 1, setting A to 0 gives B, A, C. The parent's reference carries over, so nothing
    // is retained or released.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    zOrder_ = zOrder;
    arrival_ = nextArrival();
    auto it = std::upper_bound(siblings.begin(), siblings.end(), zOrder,
                               [](int z, const Node* n) { return z < n->zOrder_; });
    siblings.insert(it, this);
}

// --- geometry ---

void Node::setPosition(Vec2 p) {
    // As in the other geometry setters, the value is stored before transformChanged so that the
    // call sees the new state.
    position_ = p;
    transformChanged();
}

void Node::setAnchorPoint(Vec2 anchor) {
    anchor_ = anchor;
    transformChanged();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    transformChanged();
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    transformChanged();
}

void Node::setScale(float s) {
    scaleX_ = scaleY_ = s;
    transformChanged();
}

void Node::setScaleX(float s) {
    scaleX_ = s;
    transformChanged();
}

void Node::setScaleY(float s) {
    scaleY_ = s;
    transformChanged();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformChanged();
}

AffineTransform Node::nodeToParentTransform() const {
    // The anchor is a fraction of the size: (0.5,0.5) on a 100 x 40 node is the point (50,20).
    Vec2 anchorPoints(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
    // When the anchor is ignored, position_ names the unscaled, unrotated node's lower-left
    // corner. For that node at (10,10), pos becomes (60,30) and the translation below comes back
    // to (10,10).
    Vec2 pos = ignoreAnchor_ ? position_ + anchorPoints : position_;
    // Negated because positive degrees turn clockwise, while the matrix turns counterclockwise
    // with y up.
    float radians = -rotation_ * std::numbers::pi_v<float> / 180.f;
    float cosR = std::cos(radians), sinR = std::sin(radians);
    AffineTransform t;
    t.a = cosR * scaleX_;
    t.b = sinR * scaleX_;
    t.c = -sinR * scaleY_;
    t.d = cosR * scaleY_;
    // Chosen so that the anchor point lands exactly on pos, which makes scaling and rotation pivot
    // around it.
    t.tx = pos.x - (t.a * anchorPoints.x + t.c * anchorPoints.y);
    t.ty = pos.y - (t.b * anchorPoints.x + t.d * anchorPoints.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Applies the node's own transform first, then each ancestor's up to the root. Nothing is
    // cached, so the cost grows with depth.
    for (const Node* p = parent_; p; p = p->parent_) t = t.then(p->nodeToParentTransform());
    return t;
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    // Needs a nonzero scale on this node and its ancestors, since a flattened transform has no
    // inverse.
    return nodeToWorldTransform().inverted().apply(worldPoint);
}

Rect Node::getBoundingBox() const {
    AffineTransform t = nodeToParentTransform();
    // All four corners are needed because rotation can make any of them the extreme: a 100 x 40
    // node turned by 90 degrees has a box of 40 x 100, in the parent's coordinates.
    Vec2 corners[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}),
                       t.apply({contentSize_.width, contentSize_.height}),
                       t.apply({0, contentSize_.height})};
    auto [minX, maxX] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    auto [minY, maxY] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    return {minX, minY, maxX - minX, maxY - minY};
}

// --- lifecycle ---

void Node::onEnter() {
    // Set before the children enter, so a child added from a hook is entered by addChild; the
    // running_ test below then keeps it from entering twice.
    running_ = true;
    auto snapshot = children_;
    for (Node* child : snapshot)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    auto snapshot = children_;
    for (Node* child : snapshot)
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    auto snapshot = children_;
    for (Node* child : snapshot)
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    auto snapshot = children_;
    for (Node* child : snapshot)
        if (child->parent_ == this && child->running_) child->onExit();
    // Cleared after the children have exited, the reverse of onEnter.
    running_ = false;
}

// Stops actions and timers in the whole subtree but leaves the children attached.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    auto snapshot = children_;
    for (Node* child : snapshot) child->cleanup();
}

// --- actions ---

Action* Node::runAction(Action* action) {
    ENGINE_ASSERT(action != nullptr, "runAction with a null action");
    if (action) Director::getInstance().getActionManager().addAction(action, this);
    return action;
}

void Node::stopAllActions() {
    Director::getInstance().getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    Director::getInstance().getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance().getActionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance().getActionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance().getActionManager().numberOfRunningActions(this);
}

// --- time ---

void Node::scheduleUpdate() {
    Director::getInstance().getScheduler().scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    Director::getInstance().getScheduler().unscheduleUpdate(this);
}

void Node::schedule(const std::string& key, float interval, std::function<void(float)> callback,
                    unsigned repeat, float delay) {
    Director::getInstance().getScheduler().schedule(this, key, interval, std::move(callback),
                                                    repeat, delay);
}

void Node::scheduleOnce(const std::string& key, float delay, std::function<void(float)> callback) {
    // A repeat count of 0 means a single call, made after the delay.
    schedule(key, 0.f, std::move(callback), 0, delay);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance().getScheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance().getScheduler().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance().getScheduler().unscheduleAll(this);
}

// --- drawing ---

DrawState Node::stateFor(const DrawState& parentState) const {
    DrawState s;
    s.world = nodeToParentTransform().then(parentState.world);
    // Integer arithmetic that rounds down: 128 under a parent at 128 gives 16384 / 255 = 64, while
    // 255 leaves the other value unchanged.
    s.opacity = static_cast<std::uint8_t>(opacity_ * parentState.opacity / 255);
    s.color = {static_cast<std::uint8_t>(color_.r * parentState.color.r / 255),
               static_cast<std::uint8_t>(color_.g * parentState.color.g / 255),
               static_cast<std::uint8_t>(color_.b * parentState.color.b / 255)};
    return s;
}

void Node::visit(Renderer& renderer, const DrawState& parentState) {
    // Hiding a node hides its whole subtree.
    if (!visible_) return;
    DrawState self = stateFor(parentState);
    DrawState forChildren = self;
    // With cascading off, children start again from full opacity or white, so values from higher
    // ancestors are cut off too. The transform is still inherited.
    if (!cascadeOpacity_) forChildren.opacity = 255;
    if (!cascadeColor_) forChildren.color = kWhite;
    auto snapshot = children_;
    // Children with a negative z-order draw behind the node and the rest in front. The shared
    // index works because the list is sorted.
    std::size_t i = 0;
    for (; i < snapshot.size() && snapshot[i]->zOrder_ < 0; ++i)
        snapshot[i]->visit(renderer, forChildren);
    draw(renderer, self);
    for (; i < snapshot.size(); ++i) snapshot[i]->visit(renderer, forChildren);
}

std::string Node::describe() const {
    return "Node tag=" + std::to_string(tag_);
}

}  // namespace engine
