// One row of the achievement list: the treasure box for the goals claimed,
// the description, a progress bar and text against the current goal, the
// stars, and (until all three goals are claimed) the one-jewel reward.
//
// The row is pressable exactly while its current goal is reached and not yet
// claimed; the pressable look is the gold-tinted picture. Everything it shows
// lives in the container (tag 4) so installInfo can rebuild it.
#pragma once

#include "engine/ui/MenuItemSprite.h"

class AchievementBtn : public engine::MenuItemImage {
  public:
    enum Tag {
        kTagContainer = 4,
        kTagTreasureBox = 5,
        kTagDescription = 6,
        kTagStars = 7,
        kTagProgressBar = 8,
        kTagJewelIcon = 9,
        kTagReward = 10,
        kTagProgressText = 11,
    };
    static constexpr int kGoalCount = 3;

    // Null when "Box_AchievementBtn.png" is missing.
    static AchievementBtn* create(engine::MenuCallback press, int id);
    AchievementBtn() = default;

    using MenuItemImage::init;
    bool init(engine::MenuCallback press, int id) { return initWithTarget(std::move(press), id); }
    virtual bool initWithTarget(engine::MenuCallback press, int id);
    virtual int getId() const { return id_; }
    virtual void setId(int id) { id_ = id; }
    virtual long long getGoaledNum() const { return goaledNum_; }
    virtual void setGoaledNum(long long count) { goaledNum_ = count; }
    virtual bool getIsClear() const { return isClear_; }
    virtual void setIsClear(bool clear) { isClear_ = clear; }

    // Reads the achievement and builds the row's contents.
    void installInfo();
    // Pays one jewel, counts the current goal as claimed and rebuilds the row.
    void rewardGet();

  private:
    void addProgress(engine::Node* container, long long goal, long long progress);
    void addReward(engine::Node* container, float limitWidth);

    int id_ = 0;
    long long goaledNum_ = 0;
    bool isClear_ = false;
};
