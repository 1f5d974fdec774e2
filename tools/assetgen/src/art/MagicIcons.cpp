// The 20 magic icons: the telling frame of each magic's main effect.
#include <algorithm>
#include <cmath>

#include "Art.h"
#include "Effects.h"
#include "Palette.h"

namespace assetgen::art {

namespace {
constexpr float kBackingAlpha = 190.f;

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
    // Brightness becomes coverage, over a dark round backing: on the light
    // cells of the menus the light of the effect would fade into the cell.
    // Towards the rim both fade out, so no glow ends flat at the edge.
    Image out(w, h);
    const float cx = (w - 1) * 0.5f, cy = (h - 1) * 0.5f, radius = std::min(w, h) * 0.5f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = std::hypot(x - cx, y - cy) / radius;
            const float backing = std::clamp((0.94f - d) / 0.06f, 0.f, 1.f);
            const float fade = std::clamp((0.98f - d) / 0.2f, 0.f, 1.f);
            if (backing > 0)
                out.set(x, y,
                        Rgba{palette::ink.r, palette::ink.g, palette::ink.b,
                             uint8_t(kBackingAlpha * backing)});
            Rgba p = light.at(x, y);
            int a = std::max({p.r, p.g, p.b});
            if (a > 0 && fade > 0)
                out.blendOver(x, y,
                              Rgba{uint8_t(p.r * 255 / a), uint8_t(p.g * 255 / a),
                                   uint8_t(p.b * 255 / a), uint8_t(a * fade)});
        }
    return out;
}

}  // namespace assetgen::art
