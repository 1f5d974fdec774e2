// The director: the running scene, the design resolution and the frame loop.
//
// Geometry: the design area (320 x 568 points in this game) is stretched over
// the whole frame (the window's pixels) by independent horizontal and vertical
// factors ("exact fit"). getWinSize() is the design size in points. The
// content scale factor says how many texture pixels make one point.
//
// Frame loop: the backend calls mainLoop(dt) once per frame. It runs the
// scheduler (tasks, actions, updates, timers), then performs a pending scene
// change, then drains the autorelease pool. Drawing is separate: the window
// backend calls drawScene every frame, the headless backend only when a
// picture is asked for. stopAnimation() pauses the loop (the app is in the
// background); mainLoop does nothing until startAnimation().
//
// Scene changes: runWithScene for the first scene; replaceScene swaps at the
// end of the current frame (pass a TransitionFade to fade). The old scene gets
// onExit, the new one onEnter and, when no transition runs,
// onEnterTransitionDidFinish at once.
#pragma once

#include <functional>

#include "engine/actions/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Scheduler.h"

namespace engine {

class Renderer;
class Scene;

enum class ResolutionPolicy { ExactFit };

class Director {
  public:
    static Director& getInstance();

    // --- geometry ---
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getWinSize() const { return designSize_; }
    // Exact fit shows the whole design area.
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return {}; }
    void setContentScaleFactor(float scale) { contentScale_ = scale; }
    float getContentScaleFactor() const { return contentScale_; }
    // View coordinates (design points, y down) <-> world (y up).
    Vec2 convertToGL(Vec2 viewPoint) const;
    Vec2 convertToUI(Vec2 worldPoint) const;
    // Window pixels -> view coordinates.
    Vec2 frameToView(Vec2 framePixel) const;

    // --- scenes ---
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_.get(); }
    // True while a scene change is waiting for the end of the frame.
    bool hasPendingScene() const { return static_cast<bool>(next_); }

    // --- frame loop ---
    void mainLoop(float dt);
    void drawScene(Renderer& renderer);
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Duration of the last frame that ran, in seconds.
    float getDeltaTime() const { return deltaTime_; }
    // Frames run since start.
    unsigned long long getTotalFrames() const { return frames_; }

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actionManager_; }
    TouchDispatcher& getTouchDispatcher() { return touchDispatcher_; }
    KeypadDispatcher& getKeypadDispatcher() { return keypadDispatcher_; }

    // Ends the running scene and clears timers, actions, handlers and the
    // pool; geometry is kept. Tests call it between cases.
    void reset();

  private:
    Director() = default;
    void setNextScene();

    Size frameSize_{640, 1136};
    Size designSize_{320, 568};
    float contentScale_ = 1.f;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    bool animating_ = true;
    float deltaTime_ = 0.f;
    unsigned long long frames_ = 0;
    Scheduler scheduler_;
    ActionManager actionManager_;
    TouchDispatcher touchDispatcher_;
    KeypadDispatcher keypadDispatcher_;
};

}  // namespace engine
