// A monster on the field: a picture of its kind that can be tapped once.
//
// It copies what the rules need from its master row: the kind id, the value
// of one monster ("earn", a big number) and how many of its kind fuse
// ("carry"). Once tapped, or taken into a fusion, it is disabled.
#pragma once

#include <string>

#include "engine/render/Sprite.h"
#include "records/MonsterTables.h"

class Monster : public engine::Sprite {
  public:
    // Null (logged) without a master row or when its frame is missing.
    static Monster* create(MonsterMaster* master);
    // `node` as a monster, or null. The field's walks ask it of every child,
    // so a plain Monster is recognised without a dynamic_cast.
    static Monster* of(engine::Node* node);
    Monster() = default;

    virtual bool init(MonsterMaster* master);
    // True once, for the first point inside the monster while it is enabled;
    // that hit disables it.
    virtual bool checkTouched(engine::Vec2 point);
    virtual bool getIsEnabled() const { return isEnabled_; }
    virtual void setIsEnabled(bool enabled) { isEnabled_ = enabled; }
    virtual int getId() const { return id_; }
    virtual void setId(int id) { id_ = id; }
    virtual const std::string& getEarn() const { return earn_; }
    virtual void setEarn(const std::string& earn) { earn_ = earn; }
    virtual int getCarry() const { return carry_; }
    virtual void setCarry(int carry) { carry_ = carry; }

  protected:
    // Shows the picture of kind `id`.
    bool initWithKind(int id);

  private:
    bool isEnabled_ = true;
    int id_ = 0;
    std::string earn_ = "0";
    int carry_ = 0;
};
