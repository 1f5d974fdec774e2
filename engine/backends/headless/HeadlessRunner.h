// The headless backend: the game without a display, driven by a test.
//
// A HeadlessRunner launches an Application with a frame size (640 x 1136
// pixels unless told otherwise) and a recording audio engine. Time moves only
// when step() is called; step() runs Director::mainLoop and draws nothing,
// so minutes of game time take milliseconds. render() draws the running
// scene into a memory surface of the frame size with the same renderer the
// window uses, and returns the picture.
//
//     HeadlessRunner run(app);
//     if (!run.launch()) ...;
//     run.step(1.f / 60);
//     Image shot = run.render();
//     run.audio().events();   // "playEffect System_BtnPush.wav", ...
//
// Touches go to the director's TouchDispatcher as touch id 0, in view
// coordinates (design points, y down) so tests place them like a finger.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/backends/headless/RecordingAudio.h"
#include "engine/base/Types.h"
#include "engine/input/Touch.h"
#include "engine/platform/Application.h"
#include "engine/render/Image.h"

namespace engine {

class SdlRenderer;

class HeadlessRunner {
  public:
    explicit HeadlessRunner(Application& app, Size framePixels = {640, 1136});
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    // Sets the frame size, installs the recording audio engine (as the
    // AudioEngine instance) and runs applicationDidFinishLaunching once.
    // Returns what the application returned.
    bool launch();
    // One frame of `dt` seconds: Director::mainLoop(dt).
    void step(float dt);

    // The running scene drawn at the frame size (black where nothing is).
    Image render();
    // render() saved as PNG or JPEG (by extension); false on failure.
    bool saveScreenshot(const std::string& path);

    void enterBackground();
    void enterForeground();
    // The run ends as a window's close does: enterBackground() (nothing when
    // the app is already there), so the app can save on its way out.
    void finish();
    // The back key (Esc in the window).
    void pressBack();
    // One touch (id 0) in view coordinates; a new began replaces an open one.
    void touchBegan(Vec2 view);
    void touchMoved(Vec2 view);
    void touchEnded(Vec2 view);
    void touchCancelled(Vec2 view);

    // The engine this runner installed; valid until the runner dies.
    RecordingAudio& audio() { return *audio_; }

  private:
    Application& app_;
    Size frame_;
    RecordingAudio* audio_ = nullptr;  // owned by AudioEngine once launched
    std::unique_ptr<RecordingAudio> pendingAudio_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::optional<Touch> touch_;
    bool launched_ = false;
    bool background_ = false;
};

}  // namespace engine
