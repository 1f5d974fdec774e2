#include "engine/render/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"

namespace engine {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delay, bool restore) {
    return createAutoreleased<Animation>(frames, delay, restore);
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delay, bool restore) {
    frames_.reserve(frames.size());
    for (SpriteFrame* f : frames) {
        if (f) frames_.emplace_back(f);
    }
    delay_ = delay;
    restore_ = restore;
    return true;
}

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        log("Animate: no animation given");
        return nullptr;
    }
    auto* action = new Animate(animation);
    action->autorelease();
    return action;
}

// The duration is taken once, so a later setDelayPerUnit() does not change the length of this
// action.
Animate::Animate(Animation* animation)
    : ActionInterval(animation->getDuration()), animation_(animation) {}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    if (!sprite_ && target)
        log("Animate: the target is not a sprite (%s)", target->describe().c_str());
    original_ = sprite_ ? sprite_->getSpriteFrame() : nullptr;
    // No real index is -1, so the first update after each start sets a frame.
    shown_ = -1;
}

void Animate::update(float t) {
    const auto& frames = animation_->getFrames();
    if (!sprite_ || frames.empty()) return;
    const int count = static_cast<int>(frames.size());
    // A small tolerance so that float progress lands on frame boundaries.
    int index = static_cast<int>(std::floor(t * count + 1e-4f));
    // At t = 1 four frames give index 4, which is clamped to 3, the last frame.
    index = std::clamp(index, 0, count - 1);
    if (index == shown_) return;
    shown_ = index;
    sprite_->setSpriteFrame(frames[index].get());
}

void Animate::stop() {
    if (sprite_ && original_ && animation_->getRestoreOriginalFrame()) {
        sprite_->setSpriteFrame(original_.get());
    }
    sprite_ = nullptr;
    original_.reset();
    ActionInterval::stop();
}

}  // namespace engine
