// Frame animations: a list of sprite frames shown one after another.
//
// Animation holds the frames and the delay per frame; Animate is the action
// that plays it on a Sprite, over frames x delay seconds, frame i showing
// from i x delay. With restoreOriginalFrame the sprite gets back the frame
// it showed before, once the action ends or is stopped.
//
//     std::vector<SpriteFrame*> frames = {...};
//     auto* anim = Animation::create(frames, 0.4f);
//     sprite->runAction(RepeatForever::create(Animate::create(anim)));
//
// Null entries in the frame list (names the cache did not have) are left out.
// Animate on a node that is not a Sprite logs one line and does nothing.
#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class Sprite;

class Animation : public Ref {
  public:
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerFrame,
                             bool restoreOriginalFrame = false);

    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    void setDelayPerUnit(float delay) { delay_ = delay; }
    bool getRestoreOriginalFrame() const { return restore_; }
    void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
    // Frames x delay.
    float getDuration() const { return delay_ * static_cast<float>(frames_.size()); }

  private:
    Animation() = default;
    bool init(const std::vector<SpriteFrame*>& frames, float delay, bool restore);
    template <class T, class... A>
    friend T* createAutoreleased(A&&...);

    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0.f;
    bool restore_ = false;
};

class Animate : public ActionInterval {
  public:
    // Null for a null animation.
    static Animate* create(Animation* animation);
    Animation* getAnimation() const { return animation_.get(); }

    void startWithTarget(Node* target) override;
    void stop() override;

  protected:
    void update(float t) override;

  private:
    explicit Animate(Animation* animation);

    RefPtr<Animation> animation_;
    Sprite* sprite_ = nullptr;
    RefPtr<SpriteFrame> original_;
    int shown_ = -1;
};

}  // namespace engine
