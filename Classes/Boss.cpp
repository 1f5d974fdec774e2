/*
 * Picks the boss's picture by id; init fails when it cannot load.
 */
#include "Boss.h"

#include <cstdio>

Boss* Boss::create(int bossId) {
    return engine::createAutoreleased<Boss>(bossId);
}

bool Boss::init(int bossId) {
    char file[32];
    std::snprintf(file, sizeof file, "Boss_%d.png", bossId);
    return initWithFile(file);
}
