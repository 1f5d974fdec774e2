// The 30 field monsters: ten body plans in three tiers, each kind drawn after
// its name and a little larger than the one before.
#include <algorithm>

#include "Art.h"
#include "Creature.h"
#include "Draw.h"
#include "Palette.h"

namespace assetgen::art {

namespace {
struct MonsterLook {
    BodyPlan plan;
    uint32_t body, belly, accent;
};
// By kind, after the names in MonsterMaster.csv.
const MonsterLook kLooks[30] = {
    {BodyPlan::kSlime, 0x6abe30, 0xb5f07a, 0x37946e},     // Pip
    {BodyPlan::kMushroom, 0x7ad040, 0xf6e8c3, 0x37946e},  // Sprout
    {BodyPlan::kGhost, 0xffd0e0, 0xffffff, 0xff8fb1},     // Puff
    {BodyPlan::kBeetle, 0x3a7a30, 0x90c060, 0xb03040},    // Bramble
    {BodyPlan::kBeast, 0xd0a070, 0xfff0d8, 0xff8fb1},     // Nibble
    {BodyPlan::kImp, 0xf08020, 0xffc060, 0x3a8a30},       // Pumpkin Imp
    {BodyPlan::kBird, 0xfff4d0, 0xffffff, 0xf7c531},      // Fluffy
    {BodyPlan::kBeast, 0x7a5030, 0xb08050, 0x3a2418},     // Mudpup
    {BodyPlan::kSlime, 0x3f8fd0, 0xa8e4f0, 0xffffff},     // Bubbler
    {BodyPlan::kMushroom, 0x9a50c0, 0xf0e0ff, 0x37946e},  // Thistle
    {BodyPlan::kGhost, 0xff6020, 0xffd040, 0xd02010},     // Ember
    {BodyPlan::kImp, 0x9ad8f0, 0xffffff, 0x3070c0},       // Frostling
    {BodyPlan::kBird, 0x80e0a0, 0xe0fff0, 0x30a070},      // Gale
    {BodyPlan::kGolem, 0x8a8a80, 0xb8b8a8, 0x6b3e26},     // Rockle
    {BodyPlan::kBat, 0x30a0b0, 0xa0f0f0, 0xf7c531},       // Glimmer
    {BodyPlan::kMushroom, 0xd94a4a, 0xf6e8c3, 0xf7c531},  // Shroom King
    {BodyPlan::kBeast, 0xf0d030, 0xfff4a0, 0x3050c0},     // Thunderkit
    {BodyPlan::kBeetle, 0xff7a6a, 0xffd0c0, 0xff4060},    // Coral
    {BodyPlan::kBat, 0x5a3a90, 0xb090d0, 0xff7010},       // Duskwing
    {BodyPlan::kSlime, 0xffd040, 0xfff8d0, 0xffffff},     // Starmote
    {BodyPlan::kGhost, 0xfff8a0, 0xffffff, 0xffd040},     // Lumen
    {BodyPlan::kSlime, 0x1a50b0, 0x60c0ff, 0xe0f8ff},     // Tidal
    {BodyPlan::kDragon, 0xff9ac0, 0xfff0f4, 0x6abe30},    // Blossom Drake
    {BodyPlan::kBeetle, 0x707880, 0xc0c8d0, 0xe0e8f0},    // Ironhorn
    {BodyPlan::kBeast, 0x283a80, 0xa0b0e0, 0xfff8d0},     // Moonbeast
    {BodyPlan::kDragon, 0xf0a020, 0xfff0a0, 0xd94a4a},    // Sunwyrm
    {BodyPlan::kGolem, 0x80d8f0, 0xe0f8ff, 0x3fd0e0},     // Crystal Golem
    {BodyPlan::kImp, 0x203060, 0x5070c0, 0xfff040},       // Stormlord
    {BodyPlan::kMushroom, 0x3a9a40, 0x8a5a30, 0xf7c531},  // Ancient Tree
    {BodyPlan::kGolem, 0x5a7040, 0x9a8a60, 0xff4040},     // Grazmoor Giant
};
}  // namespace

namespace {
// True when every drawn pixel lies at least one point inside `inner` (the
// outline needs that point).
bool fitsInside(const Image& img, int x0, int y0, int w, int h) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.at(x, y).a && (x <= x0 || x >= x0 + w - 1 || y <= y0 || y >= y0 + h - 1))
                return false;
    return true;
}
}  // namespace

Image monster(const PaintContext&, int kind, int w, int h) {
    const int k = std::clamp(kind, 1, 30);
    const MonsterLook& m = kLooks[k - 1];
    // The rulers wear crowns: the Shroom King and the five top kinds.
    const CreatureLook look{rgb(m.body), rgb(m.belly), rgb(m.accent), (k - 1) / 10,
                            k == 16 || k >= 26};
    const int cw = w / kContentScale, ch = h / kContentScale, margin = 12;
    // Drawn with room around the cell, shrunk a little until nothing (wings,
    // horns, crowns) would be cut off by the cell's edge.
    Image wide;
    for (float s = 0.55f + 0.42f * (k - 1) / 29.0f;; s *= 0.97f) {
        wide = Image(cw + 2 * margin, ch + margin);
        drawCreature(wide, m.plan, wide.width() * 0.5f, wide.height() - 2.0f, s, look);
        if (s < 0.3f || fitsInside(wide, margin, margin, cw, ch)) break;
    }
    Image img(cw, ch);
    img.copy(wide, -margin, -margin);
    img.outline(palette::ink);
    return toPixels(img);
}

}  // namespace assetgen::art
