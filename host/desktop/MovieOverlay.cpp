/*
 * Runs a modal countdown and reports its end through the callback in finished_. Two paths can
 * report: tick() at zero and onExit() when the layer is taken away early. Each moves the callback
 * out and nulls the member, so the first to come is the only one to report; cancel() empties the
 * same member and so silences both.
 */
#include "host/desktop/MovieOverlay.h"

#include <algorithm>

#include "engine/render/LabelBMFont.h"
#include "engine/scene/Director.h"
#include "host/desktop/TopLayer.h"

namespace host {

MovieOverlay* MovieOverlay::show(int seconds, const std::string& font,
                                 std::function<void(bool)> finished) {
    // Without a target this returns before `finished` is handed on, so the callback is never run.
    engine::Node* target = topLayer("MovieOverlay");
    if (!target) return nullptr;
    auto* overlay = engine::createAutoreleased<MovieOverlay>(seconds, font, std::move(finished));
    if (!overlay) return nullptr;
    target->addChild(overlay, kZOrder);
    return overlay;
}

bool MovieOverlay::init(int seconds, const std::string& font, std::function<void(bool)> finished) {
    const engine::Size win = engine::Director::getInstance().getWinSize();
    if (!LayerColor::init({0, 0, 0, 200}, win.width, win.height)) return false;
    // Zero or negative input becomes 1, so the movie still lasts one tick.
    secondsLeft_ = std::max(1, seconds);
    finished_ = std::move(finished);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    label_ = engine::LabelBMFont::create("", font, win.width * 0.8f, engine::TextAlignment::Center);
    if (label_) {
        label_->setAnchorPoint({0.5f, 0.5f});
        label_->setPosition(win.width * 0.5f, win.height * 0.5f);
        addChild(label_, 1, kLabelTag);
    }
    showSecondsLeft();
    schedule("countdown", 1.f, [this](float) { tick(); });
    return true;
}

void MovieOverlay::tick() {
    --secondsLeft_;
    if (secondsLeft_ > 0) {
        showSecondsLeft();
        return;
    }
    unschedule("countdown");
    // Keep this alive through the removal and the callback.
    engine::RefPtr<MovieOverlay> keep(this);
    // Taken out before the removal, because leaving the scene runs onExit(), which would otherwise
    // queue a second report of false.
    std::function<void(bool)> finished = std::move(finished_);
    finished_ = nullptr;
    removeFromParent();
    if (finished) finished(true);
}

void MovieOverlay::onExit() {
    LayerColor::onExit();
    if (!finished_) return;
    // The scene went away under the movie: report it closed without reward,
    // in a later frame, as the host's answers always come.
    std::function<void(bool)> finished = std::move(finished_);
    finished_ = nullptr;
    // The lambda owns the callback and does not capture this, as the overlay may be gone by the
    // time it runs.
    engine::Director::getInstance().getScheduler().performInMainThread(
        [finished = std::move(finished)] { finished(false); });
}

void MovieOverlay::showSecondsLeft() {
    if (label_) label_->setString("Reward movie\n" + std::to_string(secondsLeft_));
}

}  // namespace host
