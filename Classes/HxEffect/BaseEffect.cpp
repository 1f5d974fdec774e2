#include "HxEffect/BaseEffect.h"

#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Animation.h"
#include "engine/render/SpriteFrame.h"

using engine::SpriteFrameCache;

namespace {
constexpr float kDefaultCallBackDelay = 0.01f;
constexpr std::size_t kBatchCapacity = 29;
}  // namespace

// Keeps the name as a bare pointer, so the string must outlive the effect; a literal does.
BaseEffect::BaseEffect(const char* resourceName, int frameCount, float secondsPerFrame)
    : resourceName_(resourceName),
      frameCount_(frameCount),
      secondsPerFrame_(secondsPerFrame),
      callBack_(engine::DelayTime::create(kDefaultCallBackDelay)) {}

std::string BaseEffect::sheetFile() const {
    return std::string(resourceName_) + ".plist";
}

void BaseEffect::frameName(int index, std::string& name) const {
    name.assign(resourceName_).append("_").append(std::to_string(index)).append(".png");
}

bool BaseEffect::init() {
    SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheetFile());
    std::string first;
    frameName(0, first);
    if (!initWithSpriteFrameName(first)) return false;
    setBlendMode(engine::BlendMode::Additive);
    return true;
}

void BaseEffect::effect() {
    effectInPosition(getPosition());
}

void BaseEffect::effectInPosition(engine::Vec2 point) {
    setPosition(point);
    auto& cache = SpriteFrameCache::getInstance();
    cache.addSpriteFramesWithFile(sheetFile());
    std::vector<engine::SpriteFrame*> frames;
    frames.reserve(frameCount_);
    std::string name;
    for (int i = 0; i < frameCount_; ++i) {
        frameName(i, name);
        frames.push_back(cache.getSpriteFrameByName(name));
    }
    auto* animation = engine::Animation::create(frames, secondsPerFrame_);
    // The delay keeps the full play time when the sheet lacks some frames.
    auto* play = engine::Spawn::create(engine::Animate::create(animation),
                                       engine::DelayTime::create(getAnimationTime()));
    // The sequence takes over the callback; the effect plays only once.
    engine::RefPtr<engine::Action> callBack = std::exchange(callBack_, {});
    runAction(engine::Sequence::create(play, callBack.get(), engine::RemoveSelf::create()));
}

void BaseEffect::effectInCenter() {
    if (!getParent()) {
        engine::log("%s: effectInCenter without a parent", resourceName_);
        return;
    }
    const engine::Size& size = getParent()->getContentSize();
    effectInPosition({size.width * 0.5f, size.height * 0.5f});
}

// The batch comes back without a parent; the caller has to add it to a node.
engine::SpriteBatchNode* BaseEffect::getSpriteBatchNode() const {
    auto* batch =
        engine::SpriteBatchNode::create(std::string(resourceName_) + ".png", kBatchCapacity);
    if (batch) batch->setBlendMode(engine::BlendMode::Additive);
    return batch;
}

// Follows setSecondsPerFrame(): 10 frames at 0.1 s take 1 s, at 0.02 s they take 0.2 s.
float BaseEffect::getAnimationTime() const {
    return static_cast<float>(frameCount_) * secondsPerFrame_;
}

void BaseEffect::setCallBack(engine::Action* action) {
    callBack_ = action;
}
