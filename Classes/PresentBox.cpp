/*
 * Makes the treasure sprite, runs its idle wobble under one tag and tests whether a point hits it.
 */
#include "PresentBox.h"

#include "CentredHitTest.h"
#include "engine/actions/Action.h"
#include "engine/base/Clock.h"

PresentBox* PresentBox::create() {
    return engine::createAutoreleased<PresentBox>();
}

bool PresentBox::init() {
    return initWithFile("Icon_Treasure.png");
}

void PresentBox::animateStart() {
    using namespace engine;
    float startDelay = static_cast<float>(Random::next32() % 30 + 1) / 20.f;
    // The moves (8 - 8 + 6 - 6) and the turns (4 - 8 + 4) each add up to zero, so the box doesn't
    // drift or tilt as the rounds repeat.
    Action* idle = Sequence::create(
        DelayTime::create(2.f), MoveBy::create(0.1f, {0, 8}), MoveBy::create(0.1f, {0, -8}),
        MoveBy::create(0.1f, {0, 6}), MoveBy::create(0.1f, {0, -6}), DelayTime::create(2.f),
        RotateBy::create(0.1f, 4.f), RotateBy::create(0.1f, -8.f), RotateBy::create(0.1f, 4.f));
    Action* loop = Sequence::create(DelayTime::create(startDelay), RepeatForever::create(idle));
    loop->setTag(kLoopActionTag);
    // Stopped before the new one runs, so a second call restarts the wobble instead of adding
    // another.
    stopActionByTag(kLoopActionTag);
    runAction(loop);
}

bool PresentBox::checkTouched(engine::Vec2 point) const {
    return centredRectContains(*this, point);
}
