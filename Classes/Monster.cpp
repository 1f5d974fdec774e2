#include "Monster.h"

#include <cstdio>
#include <typeinfo>

#include "CentredHitTest.h"
#include "engine/base/Log.h"

Monster* Monster::create(MonsterMaster* master) {
    return engine::createAutoreleased<Monster>(master);
}

Monster* Monster::of(engine::Node* node) {
    if (node && typeid(*node) == typeid(Monster)) return static_cast<Monster*>(node);
    return dynamic_cast<Monster*>(node);
}

bool Monster::initWithKind(int id) {
    char frame[32];
    std::snprintf(frame, sizeof frame, "Monster_%d.png", id);
    // Leaves before the id is set, so a failed picture does not change the kind.
    if (!initWithSpriteFrameName(frame)) return false;
    isEnabled_ = true;
    id_ = id;
    return true;
}

bool Monster::init(MonsterMaster* master) {
    if (!master) {
        engine::log("Monster: no master row");
        return false;
    }
    if (!initWithKind(master->getId())) return false;
    earn_ = master->getEarn();
    carry_ = master->getCarry();
    return true;
}

bool Monster::checkTouched(engine::Vec2 point) {
    // A miss leaves the monster enabled for later taps.
    if (!isEnabled_ || !centredRectContains(*this, point)) return false;
    isEnabled_ = false;
    return true;
}
