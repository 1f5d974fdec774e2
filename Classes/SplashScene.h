// The splash picture shown while the master data is imported (Android), and
// the screen that tells the player their saved game cannot be read or the
// game cannot start (GameController::startFailure).
#pragma once

#include "engine/scene/Scene.h"

class SplashScene : public engine::Layer {
  public:
    static constexpr int kTagSplash = 1;

    static SplashScene* create() { return engine::createAutoreleased<SplashScene>(); }
    static engine::Scene* scene();
    // Imports the master data; the main scene on success (with the notice
    // about a damaged or missing saved game over it, when there is one), else
    // a scene that only shows the unreadable-data message or why the start
    // failed (the file is left untouched).
    static engine::Scene* loadDataAndGetMainScene();

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void nextScene();
};
