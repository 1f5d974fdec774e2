// The hero: a pixel-art sprite with a walking loop, a fever spin, a hop and
// a level-up show, and its level label (tag 3) below it.
//
// Frames come from the "Player_<pose>_<direction>.png" sheet entries, pose
// 0-2, direction 0-3 (the column of the sheet). Every looping animation runs
// as the action with tag 2, so starting one replaces the other.
#pragma once

#include "engine/render/Sprite.h"

enum PlayerDirection {
    kPlayerDirection0 = 0,  // the boss panel's portrait
    kPlayerDirection1 = 1,
    kPlayerDirection2 = 2,
    kPlayerDirection3 = 3,  // the field hero
};

class Player : public engine::Sprite {
  public:
    static constexpr int kLoopActionTag = 2;
    static constexpr int kLevelLabelTag = 3;

    // `unused` has no effect. Null when the hero's frames are missing.
    static Player* create(int unused, PlayerDirection direction, bool animate);
    Player() = default;

    virtual bool init(int unused, PlayerDirection direction, bool animate);
    virtual PlayerDirection getdiraction() const { return diraction_; }
    virtual void setdiraction(PlayerDirection direction) { diraction_ = direction; }
    virtual bool getIsFever() const { return isFever_; }
    virtual void setIsFever(bool fever) { isFever_ = fever; }

    // Walking loop: poses 0, 1, 2, 1 at 0.4 s each, forever.
    void animateStart();
    void animateStop();
    // Up 3 points and down again, 0.1 s each way.
    void jump();
    // Relabels the level, spins twice while hopping four times, then goes
    // back to the fever spin or the walk.
    void levelUp();
    // Spin loop: directions 0, 1, 3, 2 at 0.1 s each, forever.
    void feverStart();
    void feverStop();
    void levelLblRemove();

  private:
    void levelUpAfter();
    void showFrame(int pose, int direction);
    void addLevelLabel();
    void setLevelText(const char* format);

    PlayerDirection diraction_ = kPlayerDirection3;
    bool isFever_ = false;
};
