// A simple effect: a sprite that plays the frames of one sprite sheet once at
// a point, runs its callback action and removes itself from its parent.
//
// The sheet "<name>.plist" (texture "<name>.png") holds the frames
// "<name>_0.png" ... "<name>_<count-1>.png". Subclasses fix the name, the
// frame count and the seconds per frame in their constructor (SimpleEffects.h).
//
//     auto* circle = EffectMagicCircle::create();   // null when the sheet is missing
//     batch->addChild(circle);
//     circle->setCallBack(CallFunc::create([](Node* e) { ... }));  // still attached here
//     circle->effectInPosition(point);               // gone after getAnimationTime()
//
// The effect takes its whole play time even when later frames are missing from
// the sheet, so scripts built on getAnimationTime() keep their timing.
#pragma once

#include "engine/actions/Action.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"

class BaseEffect : public engine::Sprite {
  public:
    // Loads the sheet and shows the first frame, additively blended; false
    // when the first frame cannot be found.
    bool init() override;

    // Plays at the current position.
    virtual void effect();
    // Plays once at `point` (parent space): frames, callback, removal.
    void effectInPosition(engine::Vec2 point);
    // Plays at the centre of the parent's content size; logs and does nothing
    // without a parent.
    void effectInCenter();

    // A new additive batch node on this effect's sheet texture (29 quads), or
    // null when the texture is missing.
    engine::SpriteBatchNode* getSpriteBatchNode() const;
    // Frame count x seconds per frame.
    float getAnimationTime() const;
    // Replaces the action run after the last frame (default: a 0.01 s delay).
    void setCallBack(engine::Action* action);

    const char* getResourceName() const { return resourceName_; }
    int getFrameCount() const { return frameCount_; }
    float getSecondsPerFrame() const { return secondsPerFrame_; }
    // Composite effects slow an effect down before playing it.
    void setSecondsPerFrame(float seconds) { secondsPerFrame_ = seconds; }

  protected:
    explicit BaseEffect(const char* resourceName = "", int frameCount = 1,
                        float secondsPerFrame = 0.1f);

  private:
    std::string sheetFile() const;
    // Writes the name into `name`, reusing its storage.
    void frameName(int index, std::string& name) const;

    const char* resourceName_;
    int frameCount_;
    float secondsPerFrame_;
    engine::RefPtr<engine::Action> callBack_;
};
