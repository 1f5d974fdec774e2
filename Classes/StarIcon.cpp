/*
 * Draws one unlit star and lights it by laying a second picture centred over it, so the base
 * picture stays underneath.
 */
#include "StarIcon.h"

#include "engine/actions/Action.h"

StarIcon* StarIcon::create(int id) {
    return engine::createAutoreleased<StarIcon>(id);
}

bool StarIcon::init(int id) {
    if (!initWithFile("Icon_Star_0.png")) return false;
    id_ = id;
    return true;
}

void StarIcon::addYellow(bool animate) {
    engine::Sprite* lit = engine::Sprite::create("Icon_Star_1.png");
    if (!lit) return;
    const engine::Size& size = getContentSize();
    lit->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(lit, 1, kLitTag);
    if (animate) {
        // Starting from scale 0 lets the overlay grow out of the star's centre.
        lit->setScale(0.f);
        lit->runAction(engine::ScaleTo::create(0.3f, 1.f));
    }
}
