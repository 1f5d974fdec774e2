/*
 * Runs an application without a window: the caller sets the pace with step(), feeds in touches and
 * the back key, and reads frames back as images. launch() comes first and works once, since it
 * hands the recording audio over to AudioEngine. Flags and a single stored touch keep the events
 * the application receives in a consistent order.
 */
#include "engine/backends/headless/HeadlessRunner.h"

#include "engine/base/Log.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"

namespace engine {

HeadlessRunner::HeadlessRunner(Application& app, Size framePixels)
    : app_(app), frame_(framePixels), pendingAudio_(std::make_unique<RecordingAudio>()) {
    // Kept as a plain pointer because launch() moves ownership to AudioEngine; the destructor uses
    // it to clear the engine only if this audio is still installed.
    audio_ = pendingAudio_.get();
}

HeadlessRunner::~HeadlessRunner() {
    if (launched_ && &AudioEngine::getInstance() == audio_) AudioEngine::setInstance(nullptr);
}

bool HeadlessRunner::launch() {
    if (launched_) {
        log("HeadlessRunner: launch called twice");
        return false;
    }
    launched_ = true;
    // Frame size and audio are set before the application's own startup code runs.
    Director::getInstance().setFrameSize(frame_);
    AudioEngine::setInstance(std::move(pendingAudio_));
    return app_.applicationDidFinishLaunching();
}

void HeadlessRunner::step(float dt) {
    Director::getInstance().mainLoop(dt);
}

Image HeadlessRunner::render() {
    const int w = static_cast<int>(frame_.width), h = static_cast<int>(frame_.height);
    // Created on the first render and reused, so runs that take no pictures never build a
    // renderer.
    if (!renderer_) renderer_ = SdlRenderer::createOffscreen(w, h);
    if (!renderer_->isValid()) return {};
    renderer_->beginFrame({0, 0, 0, 255});
    Director::getInstance().drawScene(*renderer_);
    return renderer_->readSurface();
}

bool HeadlessRunner::saveScreenshot(const std::string& path) {
    Image image = render();
    return !image.empty() && image.save(path);
}

void HeadlessRunner::enterBackground() {
    if (background_) return;
    // finish() may follow an explicit call, and the flag keeps the application from being told
    // twice.
    background_ = true;
    app_.applicationDidEnterBackground();
}

void HeadlessRunner::enterForeground() {
    if (!background_) return;
    background_ = false;
    app_.applicationWillEnterForeground();
}

void HeadlessRunner::finish() {
    if (launched_) enterBackground();
}

void HeadlessRunner::pressBack() {
    Director::getInstance().getKeypadDispatcher().backClicked();
}

void HeadlessRunner::touchBegan(Vec2 view) {
    TouchDispatcher& touches = Director::getInstance().getTouchDispatcher();
    // A touch still down is cancelled before emplace() replaces it, so it does not vanish without
    // notice.
    if (touch_) touches.touchCancelled(&*touch_);
    touch_.emplace(0, view);
    touches.touchBegan(&*touch_);
}

void HeadlessRunner::touchMoved(Vec2 view) {
    if (!touch_) return;
    touch_->moveTo(view);
    Director::getInstance().getTouchDispatcher().touchMoved(&*touch_);
}

void HeadlessRunner::touchEnded(Vec2 view) {
    if (!touch_) return;
    touch_->moveTo(view);
    Director::getInstance().getTouchDispatcher().touchEnded(&*touch_);
    // Cleared only after the dispatch, which is given a pointer into touch_.
    touch_.reset();
}

void HeadlessRunner::touchCancelled(Vec2 view) {
    if (!touch_) return;
    touch_->moveTo(view);
    Director::getInstance().getTouchDispatcher().touchCancelled(&*touch_);
    touch_.reset();
}

}  // namespace engine
