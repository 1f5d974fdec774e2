// One row of the boss panel. Row 0 explains the rewards; row i shows boss i:
// open bosses with picture, title and stats (the next one also with its
// first-clear jewels), locked ones as "?" and "?????", not pressable.
#pragma once

#include "engine/ui/MenuItemSprite.h"

class BossBtn : public engine::MenuItemImage {
  public:
    // Children of the row, and of its container.
    enum Tag {
        kTagDescription = 3,
        kTagContainer = 4,
        kTagTitle = 5,
        kTagStats = 6,
        kTagReward = 7,
        kTagPicture = 8,
        kTagQuestion = 9,
        kTagJewel = 10,
    };

    // Null when the row picture is missing.
    static BossBtn* create(engine::MenuCallback press, int id);
    BossBtn() = default;

    using MenuItemImage::init;
    bool init(engine::MenuCallback press, int id) { return initWithTarget(std::move(press), id); }
    virtual bool initWithTarget(engine::MenuCallback press, int id);
    virtual int getId() const { return id_; }
    virtual void setId(int id) { id_ = id; }

    // Fills the row from the boss files and "BossClear".
    void installInfo();

  private:
    void installDescription();
    void installLocked();
    void installOpen(bool next);

    int id_ = 0;
};
