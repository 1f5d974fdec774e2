// The desktop's stand-in for a reward movie: a dimmed full-screen layer over
// the running scene that counts down a few seconds, then reports the end.
// It goes into the scene's top layer (its last child) at z kZOrder, so the
// scene's last child stays the screen the movie was asked for.
//
//     MovieOverlay* overlay = MovieOverlay::show(3, "LevelUp.fnt", [](bool watched) {...});
//
// While it is up it takes every touch (before menus, scroll lists and
// alerts) and the back key, so nothing under it reacts. The countdown runs on
// the scene's clock: it pauses while the frame loop is stopped. When it
// reaches zero the overlay removes itself and calls `finished(true)`; if the
// scene it lies on goes away first, `finished(false)` is called instead.
// Either way `finished` runs exactly once, on the main thread, unless
// cancel() was called before.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Scene.h"

namespace engine {
class LabelBMFont;
}

namespace host {

class MovieOverlay : public engine::LayerColor {
  public:
    static constexpr int kZOrder = 100000;
    static constexpr int kTouchPriority = -100000;
    static constexpr int kLabelTag = 1;

    // Null, with a log line, when no scene is running. The label needs
    // `font`; without it the overlay still dims and counts down.
    static MovieOverlay* show(int seconds, const std::string& font,
                              std::function<void(bool watched)> finished);

    bool init(int seconds, const std::string& font, std::function<void(bool)> finished);
    // Forgets `finished` (its owner is going away); the overlay stays until
    // its countdown ends.
    void cancel() { finished_ = nullptr; }
    int getSecondsLeft() const { return secondsLeft_; }

    bool onTouchBegan(engine::Touch*) override { return true; }
    void keyBackClicked() override {}
    void onExit() override;

  private:
    void tick();
    void showSecondsLeft();

    int secondsLeft_ = 0;
    engine::LabelBMFont* label_ = nullptr;  // a child, may be null
    std::function<void(bool)> finished_;
};

}  // namespace host
