// The 20 magic icons: the telling frame of each magic's main effect.
#include <algorithm>

#include "Art.h"
#include "Effects.h"

namespace assetgen::art {

namespace {
struct IconRecipe {
    EffectPainter paint;
    int variant;
    int frame, frames;
};
// By magic id, in the order of the magic list.
const IconRecipe kRecipes[20] = {
    {fx::fire, 0, 5, 10},       {fx::wind, 1, 4, 8},         {fx::iceShards, 1, 4, 8},
    {fx::water, 0, 3, 8},       {fx::iceShards, 2, 4, 8},    {fx::lightning, 0, 2, 8},
    {fx::slashFire, 0, 12, 27}, {fx::iceCrystal, 0, 12, 30}, {fx::fire, 1, 6, 10},
    {fx::wind, 2, 6, 15},       {fx::sword, 0, 4, 9},        {fx::blast, 2, 3, 10},
    {fx::purpleLight, 0, 3, 7}, {fx::blast, 2, 4, 10},       {fx::magicCircle, 0, 6, 11},
    {fx::iceShards, 2, 6, 8},   {fx::bolt, 0, 2, 8},         {fx::sword, 0, 6, 9},
    {fx::darkOrb, 2, 4, 10},    {fx::phoenix, 0, 8, 17},
};
}  // namespace

Image effectButtonImage(const PaintContext&, int magic, int w, int h) {
    const IconRecipe& r = kRecipes[std::clamp(magic, 0, 19)];
    Image light = r.paint(r.variant, r.frame, r.frames, w, h);
    // Brightness becomes coverage: added, the icon is the same light on the
    // button; drawn normally (the settings grid does), black is transparent.
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba p = light.at(x, y);
            int a = std::max({p.r, p.g, p.b});
            if (a > 0)
                out.set(x, y,
                        Rgba{uint8_t(p.r * 255 / a), uint8_t(p.g * 255 / a), uint8_t(p.b * 255 / a),
                             uint8_t(a)});
        }
    return out;
}

}  // namespace assetgen::art
