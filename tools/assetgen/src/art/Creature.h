// Building blocks shared by the monsters and the bosses: faces and the
// ten body plans. Bodies draw into a point canvas, feet on `groundY`,
// `s` the overall size (1 = fills a 40-point cell).
#pragma once

#include "../Image.h"

namespace assetgen::art {

struct CreatureLook {
    Rgba body, belly, accent;
    int tier;      // 0 plain, 1 horned and cross, 2 winged with glowing eyes
    bool crowned;  // the rulers: the last kinds and the bosses
};

enum class BodyPlan {
    kSlime,
    kBat,
    kMushroom,
    kGhost,
    kBeetle,
    kBeast,
    kBird,
    kGolem,
    kImp,
    kDragon
};

void drawCreature(Image& img, BodyPlan plan, float cx, float groundY, float s,
                  const CreatureLook& look);

}  // namespace assetgen::art
