// Bosses: the field's body plans at four times the size, always in their
// fiercest tier, with back spikes and a red rim.
#include <cmath>

#include "Art.h"
#include "BossLooks.h"
#include "Creature.h"
#include "Draw.h"
#include "Palette.h"

namespace assetgen::art {

using namespace palette;

Image boss(const PaintContext&, int index, int w, int h) {
    const BossLook& look0 = bossLook(index);
    const int round = (index - 1) / 20;  // repeats past the table grow darker
    // Drawn at a quarter of the pixel size and scaled by four, so a boss has
    // the same chunky pixels as a field monster seen at twice its size.
    Image img(w / 4, h / 4);
    CreatureLook look{shade(rgb(look0.body), 1.0f / (1 + 0.25f * round)), rgb(look0.belly),
                      rgb(look0.accent), look0.tier, true};
    float cx = img.width() * 0.5f, ground = img.height() - 4.0f;
    // Spikes along the back, drawn first so the body covers their roots.
    for (int k = -3; k <= 3; ++k) {
        float x = cx + k * img.width() * 0.09f;
        img.fillPolygon({{x - 3, ground - img.height() * 0.42f},
                         {x, ground - img.height() * (0.7f - std::abs(k) * 0.04f)},
                         {x + 3, ground - img.height() * 0.42f}},
                        shade(look.body, 0.7f));
    }
    drawCreature(img, look0.plan, cx, ground, 1.75f, look);
    img.outline(ink);
    img.outline(rgb(0xa01030, 150));  // a red menace around the silhouette
    Image framed(img.width(), img.height());
    framed.fillEllipse(cx, ground, img.width() * 0.4f, 2.5f, rgb(0x000000, 110));
    framed.draw(img, 0, 0);
    return framed.scaledNearest(4);
}

}  // namespace assetgen::art
