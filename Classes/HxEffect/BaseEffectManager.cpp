/*
 * Runs a subclass's script as one action sequence on this node, followed by the node's removal.
 * The script is requested at the moment of playing, and scriptOf() puts the callback at its end,
 * so setCallBack() has to come before effect().
 */
#include "HxEffect/BaseEffectManager.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Audio.h"

namespace {
constexpr float kDefaultDelay = 0.01f;
}  // namespace

BaseEffectManager::BaseEffectManager() : callBack_(engine::DelayTime::create(kDefaultDelay)) {}

// Calls the virtual effectDefinition() on every play, so subclasses can prepare batches and work
// out delays there, before any stage runs.
void BaseEffectManager::effectInPosition(engine::Vec2 point) {
    setPosition(point);
    runAction(engine::Sequence::create(effectDefinition(), engine::RemoveSelf::create()));
}

void BaseEffectManager::effectInCenter() {
    if (!getParent()) {
        engine::log("composite effect: effectInCenter without a parent");
        return;
    }
    const engine::Size& size = getParent()->getContentSize();
    effectInPosition({size.width * 0.5f, size.height * 0.5f});
}

void BaseEffectManager::effect() {
    effectInPosition(getPosition());
}

void BaseEffectManager::setCallBack(engine::Action* action) {
    callBack_ = action;
}

engine::Action* BaseEffectManager::effectDefinition() {
    return wait(kDefaultDelay);
}

engine::Action* BaseEffectManager::scriptOf(std::initializer_list<engine::Action*> steps) const {
    std::vector<engine::Action*> all(steps);
    all.push_back(callBack_.get());
    return engine::Sequence::create(std::move(all));
}

engine::Action* BaseEffectManager::call(std::function<void()> stage) {
    return engine::CallFunc::create(std::move(stage));
}

engine::Action* BaseEffectManager::wait(float seconds) {
    return engine::DelayTime::create(seconds);
}

// Runs beside the script and does not lengthen it, so the script's own waits must cover whatever a
// stage starts this way.
void BaseEffectManager::runLater(float seconds, std::function<void()> stage) {
    runAction(engine::Sequence::create(wait(seconds), call(std::move(stage))));
}

void BaseEffectManager::playSound(const char* file) {
    engine::AudioEngine::getInstance().playEffect(file);
}
