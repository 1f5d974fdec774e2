/*
 * Builds a row of three stars around the node's origin and lights them from the left.
 */
#include "StarMeter.h"

#include "StarIcon.h"

StarMeter* StarMeter::create(int litStars) {
    return engine::createAutoreleased<StarMeter>(litStars);
}

bool StarMeter::init(int litStars) {
    if (!Node::init()) return false;
    starNum_ = litStars;
    for (int i = 0; i < kStars; ++i) {
        StarIcon* star = StarIcon::create(i);
        if (!star) continue;
        float width = star->getContentSize().width;
        // With 40-point stars the x values are -40, 0 and 40, which puts the middle star on the
        // origin.
        star->setPosition(i * width - width, 0);
        addChild(star, 1, kStarTag);
        if (i < litStars) star->addYellow(false);
    }
    return true;
}
