// The 30 field monsters: ten body plans in three tiers, each kind its own
// colours and a little larger than the one before.
#include <algorithm>

#include "Art.h"
#include "Creature.h"
#include "Draw.h"
#include "Palette.h"

namespace assetgen::art {

namespace {
// Body, belly, accent per kind 1..30.
const uint32_t kColours[30][3] = {
    {0x6abe30, 0xb5f07a, 0x37946e}, {0x8a6ad0, 0xd0c0f0, 0x5a3aa0}, {0xd94a4a, 0xf6e8c3, 0xf7c531},
    {0xc8d8f0, 0xffffff, 0x6080c0}, {0x3f8fd0, 0x9ad0f0, 0xf7c531}, {0xb07040, 0xf0d0a0, 0x6b3e26},
    {0xf0a020, 0xfff0a0, 0xd94a4a}, {0x9a9a8a, 0xc8c8b8, 0x3fd0e0}, {0xd05090, 0xf0a0c8, 0x5a2066},
    {0x40a060, 0xd0f0a0, 0xf7c531}, {0x30c0a0, 0xa0f0e0, 0xd94a4a}, {0x503060, 0xa070b0, 0xff5050},
    {0x7040a0, 0xf0e0ff, 0xf7c531}, {0x80a0d0, 0xe0f0ff, 0x305080}, {0xc03030, 0xf08060, 0x202020},
    {0x606870, 0xb0b8c0, 0xd94a4a}, {0x3050c0, 0x80c0ff, 0xffffff}, {0x805030, 0xc09060, 0x3fd0e0},
    {0x202830, 0x8a2030, 0xff3030}, {0x2a7030, 0xa0d060, 0xff7010}, {0xffd040, 0xfff8d0, 0xd94a4a},
    {0x1a1a2a, 0x6040a0, 0xb266d9}, {0xe0e0ff, 0xffffff, 0x8a6ad0}, {0x101820, 0x40c0e0, 0x3fd0e0},
    {0x902020, 0xf0c040, 0xffd040}, {0x405060, 0xa0d0ff, 0x3fd0e0}, {0x2040a0, 0xf7c531, 0xffffff},
    {0x3a0a3a, 0xd04080, 0xff3060}, {0x202020, 0xd94a4a, 0xf7c531}, {0xd0a020, 0x802020, 0xff3030},
};
}  // namespace

Image monster(const PaintContext&, int kind, int w, int h) {
    int k = std::clamp(kind, 1, 30);
    Image img = pointCanvas(w, h);
    const uint32_t* c = kColours[k - 1];
    CreatureLook look{rgb(c[0]), rgb(c[1]), rgb(c[2]), (k - 1) / 10, k >= 26};
    float s = 0.55f + 0.43f * (k - 1) / 29.0f;
    drawCreature(img, (k - 1) % kBodyPlans, img.width() * 0.5f, img.height() - 2.0f, s, look);
    img.outline(palette::ink);
    return toPixels(img);
}

}  // namespace assetgen::art
