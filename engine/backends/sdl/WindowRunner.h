// The window backend: runs an Application in a real desktop window.
//
//     engine::WindowOptions options;      // 640 x 1136 pixels, resizable
//     options.title = "My game";
//     return engine::runWindowed(app, options);
//
// What it does, every frame until the window closes:
// - measures the frame's duration and calls Director::mainLoop(dt), then
//   draws the running scene (presenting with vsync where the driver has it,
//   else paced to about 60 frames a second);
// - the mouse is touch 0: button down / drag / up become began / moved /
//   ended through the director's TouchDispatcher, in view coordinates;
// - Esc is the device back key; F12 saves a PNG screenshot into the writable
//   directory and logs its path; typed text, Backspace and Return go to the
//   focused TextInput receiver, and text input is on only while one has focus;
// - resizing updates Director::setFrameSize (exact fit keeps the whole design
//   area); hiding or minimising calls applicationDidEnterBackground, showing
//   or restoring applicationWillEnterForeground, once per change; in the
//   background, with the director stopped and no beforeFrame hook, the loop
//   sleeps until the next event (a second at most) instead of pacing frames;
// - SDL_mixer audio is installed as the AudioEngine for the run;
// - every way out (the close button, SIGTERM or SIGINT, which SDL turns into
//   its quit event unless SDL_HINT_NO_SIGNAL_HANDLERS is set, beforeFrame, or
//   the frame limit) ends the run between two frames and
//   calls applicationDidEnterBackground once, unless the app is already in
//   the background, so a game saves as it does when it goes away.
//
// Scripted and recorded sessions hook in through WindowOptions: beforeFrame
// runs before every frame (false closes the window the way its close button
// does), fixedStep replaces the measured frame time, and an InputObserver
// sees the player's touches, keys and background changes as they are handed
// to the game.
//
// Returns 0 after the window closed (or frameLimit frames ran), 1 when SDL,
// the window or the launch failed (logged).
#pragma once

#include <functional>
#include <string>

#include "engine/base/Types.h"
#include "engine/platform/Application.h"

namespace engine {

class InputObserver {
  public:
    virtual ~InputObserver() = default;
    // View coordinates, as the touch dispatcher gets them.
    virtual void touchBegan(Vec2 /*view*/) {}
    virtual void touchMoved(Vec2 /*view*/) {}
    virtual void touchEnded(Vec2 /*view*/) {}
    virtual void backKey() {}
    virtual void textTyped(const std::string& /*utf8*/) {}
    // Called before the application hears of the change.
    virtual void background(bool /*entering*/) {}
};

struct WindowOptions {
    Size size{640, 1136};  // window pixels
    std::string title = "Game";
    // Stop after this many frames (0 = run until the window closes); smoke
    // runs under SDL's dummy video driver use it.
    unsigned long long frameLimit = 0;
    std::function<bool()> beforeFrame;
    float fixedStep = 0;  // seconds; 0 = the measured frame time
    InputObserver* observer = nullptr;
};

int runWindowed(Application& app, const WindowOptions& options = {});

}  // namespace engine
