// Bosses: the field's body plans at four times the size, always in their
// fiercest tier, with a dark aura, spikes and fangs.
#include <cmath>

#include "Art.h"
#include "Creature.h"
#include "Draw.h"
#include "Palette.h"

namespace assetgen::art {

using namespace palette;

namespace {
const uint32_t kBossColours[10][3] = {
    {0x2a7030, 0xa0d060, 0xff7010}, {0x503060, 0xa070b0, 0xff3030}, {0x902020, 0xf0c040, 0xffd040},
    {0x405060, 0xa0d0ff, 0x3fd0e0}, {0x202830, 0x8a2030, 0xff3030}, {0x805030, 0xf0d0a0, 0xd94a4a},
    {0x2040a0, 0xf7c531, 0xffffff}, {0x606870, 0xb0b8c0, 0xd94a4a}, {0x3a0a3a, 0xd04080, 0xff3060},
    {0xd0a020, 0x802020, 0xff3030},
};
// Boss order walks the plans so neighbours look unlike each other.
const int kBossPlans[10] = {0, 5, 9, 7, 3, 4, 6, 2, 8, 1};
}  // namespace

Image boss(const PaintContext&, int index, int w, int h) {
    int i = (index - 1 + 1000) % 10;
    int round = (index - 1) / 10;  // later rounds grow darker
    // Drawn at a quarter of the pixel size and scaled by four, so a boss has
    // the same chunky pixels as a field monster seen at twice its size.
    Image img(w / 4, h / 4);
    const uint32_t* c = kBossColours[(i + round * 3) % 10];
    CreatureLook look{shade(rgb(c[0]), 1.0f - 0.15f * round), rgb(c[1]), rgb(c[2]), 2, true};
    float cx = img.width() * 0.5f, ground = img.height() - 4.0f;
    // Spikes along the back, drawn first so the body covers their roots.
    for (int k = -3; k <= 3; ++k) {
        float x = cx + k * img.width() * 0.09f;
        img.fillPolygon({{x - 3, ground - img.height() * 0.42f},
                         {x, ground - img.height() * (0.7f - std::abs(k) * 0.04f)},
                         {x + 3, ground - img.height() * 0.42f}},
                        shade(look.body, 0.7f));
    }
    drawCreature(img, kBossPlans[i], cx, ground, 1.75f, look);
    img.outline(ink);
    img.outline(rgb(0xa01030, 150));  // a red menace around the silhouette
    Image framed(img.width(), img.height());
    framed.fillEllipse(cx, ground, img.width() * 0.4f, 2.5f, rgb(0x000000, 110));
    framed.draw(img, 0, 0);
    return framed.scaledNearest(4);
}

}  // namespace assetgen::art
