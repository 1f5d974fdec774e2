// The node tree.
//
// A Node has a parent, children, a tag, a local z-order and a transform
// (position, anchor point, content size, scale, rotation). Children are kept
// in child order, which is also drawing order: ascending z-order, ties in the
// order the children were added. A parent retains its children.
//
// Lifecycle (parent first on entry, children first on exit):
//   onEnter()                    the node joined a running scene
//   onEnterTransitionDidFinish() the scene's entry transition ended (at once
//                                when there is none)
//   onExit()                     the node left the running scene
// Subclasses that override a hook must call the base version.
//
// Timers and actions of a node run only while it is in the running scene.
// `removeFromParent(true)` ("cleanup") stops them for good; with false they
// pause and resume when the node is added again.
//
// The tree may be changed from any callback, even while the engine walks it:
// the engine walks a snapshot of each child list. Game code that removes
// children while iterating `getChildren()` must iterate a copy.
//
// Coordinates: node space has its origin at the node's bottom-left corner;
// `convertToWorldSpace` / `convertToNodeSpace` map to and from the scene.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Action;
class Renderer;

// What a parent hands to its children while drawing.
struct DrawState {
    AffineTransform world;       // node space -> world space (design points)
    Color3B color = kWhite;      // tint inherited through cascading
    std::uint8_t opacity = 255;  // opacity inherited through cascading
};

inline constexpr int kInvalidTag = -1;

class Node : public Ref {
  public:
    static Node* create() { return createAutoreleased<Node>(); }
    // Prefer create(); a node made with new is owned by its maker.
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // --- tree ---
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    // Child order: ascending z-order, ties by insertion.
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getParent() const { return parent_; }
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    // Changes z-order; the child moves in its parent's child order.
    void setZOrder(int zOrder);
    int getZOrder() const { return zOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // --- geometry ---
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return position_; }
    // Anchor in [0,1] of the content size; (0.5, 0.5) is the centre.
    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchor_; }
    // When set, the position places the node's bottom-left corner instead of
    // its anchor (layers and scenes do this); scale and rotation still pivot
    // about the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float s);
    void setScaleX(float s);
    void setScaleY(float s);
    float getScale() const { return scaleX_; }  // meaningful when uniform
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    // Bounding box in the parent's space.
    Rect getBoundingBox() const;

    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;

    // --- look ---
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Color3B color) { color_ = color; }
    Color3B getColor() const { return color_; }
    // When on, children multiply their own opacity / colour by this node's.
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- lifecycle ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops this node's and its children's actions and timers.
    virtual void cleanup();

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- time ---
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    // Calls `callback(elapsed)` every `interval` seconds (0 = every frame),
    // `repeat` more times after the first (kRepeatForever = until stopped);
    // the first call comes after `delay` when it is positive, else after
    // `interval`. Scheduling a key that is already scheduled only changes
    // its interval.
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();
    void schedule(const std::string& key, float interval, std::function<void(float)> callback,
                  unsigned repeat = kRepeatForever, float delay = 0.f);
    void scheduleOnce(const std::string& key, float delay, std::function<void(float)> callback);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // --- drawing ---
    // Draws this node (and, through visit, its children). Override draw() to
    // paint; override visit() to change how children are drawn (clipping).
    virtual void visit(Renderer& renderer, const DrawState& parentState);
    virtual void draw(Renderer& /*renderer*/, const DrawState& /*state*/) {}

    // Describes the node for debug output ("Sprite tag=3").
    virtual std::string describe() const;

  protected:
    // The state this node draws with, derived from its parent's.
    DrawState stateFor(const DrawState& parentState) const;
    // Hook for subclasses that cache their geometry.
    virtual void transformChanged() {}

  private:
    void insertChild(Node* child, int zOrder, int tag);
    void detachChild(Node* child, bool cleanup);

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    int tag_ = kInvalidTag;
    int zOrder_ = 0;
    unsigned long long arrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool ignoreAnchor_ = false;

    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3B color_ = kWhite;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    bool running_ = false;
};

}  // namespace engine
