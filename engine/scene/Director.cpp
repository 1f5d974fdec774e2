/*
 * Owns the running scene and advances the game one frame at a time. replaceScene parks the new
 * scene in next_, and mainLoop swaps it in through setNextScene after tasks, actions and timers
 * have run, so those callbacks finish before the old scene is torn down.
 */
#include "engine/scene/Director.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

Director& Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach it.
    static Director* director = new Director();
    return *director;
}

void Director::setFrameSize(Size pixels) {
    // Sizes that are not positive are ignored, so frameToView never divides by zero.
    if (pixels.width > 0 && pixels.height > 0) frameSize_ = pixels;
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    if (width > 0 && height > 0) designSize_ = {width, height};
}

Vec2 Director::convertToGL(Vec2 viewPoint) const {
    // With a design height of 568, y = 100 becomes 468. The flip is its own inverse, so
    // convertToUI uses the same formula.
    return {viewPoint.x, designSize_.height - viewPoint.y};
}

Vec2 Director::convertToUI(Vec2 worldPoint) const {
    return {worldPoint.x, designSize_.height - worldPoint.y};
}

Vec2 Director::frameToView(Vec2 framePixel) const {
    // With a 640 x 1136 frame and a 320 x 568 design, pixel (320,1136) maps to (160,568). The y
    // axis still points down; convertToGL flips it.
    return {framePixel.x * designSize_.width / frameSize_.width,
            framePixel.y * designSize_.height / frameSize_.height};
}

void Director::runWithScene(Scene* scene) {
    ENGINE_ASSERT(running_.get() == nullptr, "runWithScene while a scene is running");
    ENGINE_ASSERT(scene != nullptr, "runWithScene with a null scene");
    if (!scene) return;
    next_ = scene;
    // The first scene enters immediately instead of waiting for the end of a frame.
    setNextScene();
}

void Director::replaceScene(Scene* scene) {
    ENGINE_ASSERT(scene != nullptr, "replaceScene with a null scene");
    if (!scene) return;
    if (!running_) {
        runWithScene(scene);
        return;
    }
    // A second call in the same frame overwrites the first, whose scene then never enters.
    next_ = scene;
}

void Director::setNextScene() {
    // Emptying next_ before any hook runs lets a replaceScene made inside a hook wait for the
    // following frame.
    RefPtr<Scene> next = std::move(next_);
    auto* fade = dynamic_cast<TransitionFade*>(next.get());
    // A finished transition hands over to the scene it already entered.
    bool endingTransition = dynamic_cast<TransitionFade*>(running_.get()) != nullptr &&
                            next.get() == running_->getTargetScene();
    // An incoming fade is the one case where the old scene gets no exit calls here: it is passed
    // on through setOutgoing.
    if (running_) {
        if (endingTransition) {
            running_->onExit();
            running_->cleanup();
        } else if (!fade) {
            running_->onExitTransitionDidStart();
            running_->onExit();
            running_->cleanup();
        }
    }
    // Must come before running_ is overwritten, while the old scene is still reachable.
    if (fade) fade->setOutgoing(running_.get());
    running_ = next;
    if (endingTransition) {
        running_->onEnterTransitionDidFinish();
        return;
    }
    running_->onEnter();
    if (!fade) running_->onEnterTransitionDidFinish();
}

void Director::mainLoop(float dt) {
    if (!animating_) return;
    deltaTime_ = dt;
    ++frames_;
    scheduler_.beginFrame();
    scheduler_.runTasks();
    actionManager_.tick(dt);
    scheduler_.tick(dt);
    if (next_) setNextScene();
    // Drained last, so objects autoreleased during the frame survive the scene change.
    AutoreleasePool::current().drain();
}

void Director::drawScene(Renderer& renderer) {
    if (running_) running_->visit(renderer, DrawState{});
}

// The scene exits first, while the scheduler, action manager and dispatchers still hold their
// entries. The drain follows the clears to free what these steps autoreleased.
void Director::reset() {
    if (running_) {
        running_->onExit();
        running_->cleanup();
    }
    running_.reset();
    next_.reset();
    scheduler_.clear();
    actionManager_.clear();
    touchDispatcher_.clear();
    touchDispatcher_.setDispatchEvents(true);
    keypadDispatcher_.clear();
    AutoreleasePool::current().drain();
    animating_ = true;
    deltaTime_ = 0.f;
    frames_ = 0;
}

}  // namespace engine
