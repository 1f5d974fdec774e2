// Whole-window pictures: the field, the battle grounds, the splash, the
// banners and the prologue pages.
#include <cmath>
#include <string>

#include "../FontFace.h"
#include "../Rng.h"
#include "Art.h"
#include "BossLooks.h"
#include "Creature.h"
#include "Draw.h"
#include "Palette.h"

namespace assetgen::art {

using namespace palette;

namespace {

// Builds large pictures in two stages. Landscapes are painted on a point canvas, from sky through
// hills to ground, and turned into pixels. Monsters, heroes and words are then placed in pixel
// coordinates taken from w and h. The splash and the prologue start from a finished landscape and
// darken it before adding figures. Scenery is scattered by generators with set seeds, so adding,
// removing or reordering a random draw moves everything drawn after it.
struct GroundColours {
    Rgba skyTop, skyBottom, hills, groundTop, groundBottom, speck;
};
// Colours of the battle grounds, in the order of `Biome`.
const GroundColours kGrounds[kBiomeCount] = {
    {rgb(0xf08a5a), rgb(0xffd39a), rgb(0x7a4a6a), rgb(0x5a9a40), rgb(0x2f6030), rgb(0xfff0a0)},
    {rgb(0x1a1420), rgb(0x3a2a40), rgb(0x2a2030), rgb(0x4a3a48), rgb(0x241c28), rgb(0x8ad0f0)},
    {rgb(0x300808), rgb(0xa03010), rgb(0x401010), rgb(0x5a2418), rgb(0x200808), rgb(0xffa040)},
    {rgb(0x6ab4e8), rgb(0xdff4ff), rgb(0x9ac4e0), rgb(0xe8f4ff), rgb(0xa0c4e0), rgb(0xffffff)},
    {rgb(0x0a1030), rgb(0x283a70), rgb(0x0e2a28), rgb(0x1e4a30), rgb(0x0a2014), rgb(0xfff8c0)},
    {rgb(0xf0a040), rgb(0xffe6a0), rgb(0xc07840), rgb(0xe8c078), rgb(0xb08040), rgb(0xffffff)},
    {rgb(0x201838), rgb(0x5a3a70), rgb(0x302840), rgb(0x5a5060), rgb(0x2a2430), rgb(0xd0a0ff)},
};

// Fills each column from the ridge to the bottom of the canvas, so the ground must be painted
// afterwards. The two waves keep the ridge between 1.3 amp above baseY and 0.1 amp below it: with
// amp 28 that is 36.4 up to 2.8 down.
void hills(Image& img, int baseY, float amp, float freq, float phase, Rgba c) {
    for (int x = 0; x < img.width(); ++x) {
        float y = baseY - amp * (0.6f + 0.4f * std::sin(x * freq + phase)) -
                  amp * 0.3f * std::sin(x * freq * 2.7f + phase * 2);
        img.fillRect(x, int(y), 1, img.height() - int(y), c);
    }
}

// x and y mark the foot of the trunk, and everything scales with s. The upper crown ends 1.63 s
// above the foot, about 42 points for s = 26.
void tree(Image& img, float x, float y, float s) {
    img.fillRect(int(x - s * 0.15f), int(y - s * 0.6f), int(s * 0.3f) + 1, int(s * 0.6f), woodDark);
    img.shadedEllipse(x, y - s * 0.95f, s * 0.6f, s * 0.55f, grassDark);
    img.shadedEllipse(x - s * 0.1f, y - s * 1.25f, s * 0.42f, s * 0.38f, grass);
}

// What stands on each battle ground's horizon, so the grounds differ by
// more than their colours.
void landmarks(Image& img, int biome, int horizon, const GroundColours& b, Rng& rng) {
    const int W = img.width();
    const Rgba dark = shade(b.hills, 0.6f);
    // Most shapes stand on horizon + 20, where the caller's ground begins. The ground is painted
    // later and hides whatever reaches lower, such as the feet of the pines at horizon + 22.
    switch (biome) {
        case kDuskMeadow:  // dusk meadow: a row of trees
            // The random part is drawn anew at every step, so the gaps vary. The number of draws
            // depends on the width and the biome, which also shifts the specks scattered later
            // from the same generator.
            for (int x = 8; x < W; x += 26 + rng.below(14)) {
                float s = rng.range(14, 22);
                img.fillRect(x - 1, int(horizon + 20 - s * 0.5f), 3, int(s * 0.5f), dark);
                img.fillEllipse(float(x), horizon + 20 - s * 0.8f, s * 0.45f, s * 0.5f, dark);
            }
            break;
        case kCave:  // cave: stalactites from the top, rocks on the floor
            for (int x = 0; x < W; x += 10 + rng.below(12)) {
                float l = rng.range(20, 90);
                img.fillPolygon({{float(x), 0}, {x + 9.f, 0}, {x + 4.5f, l}}, dark);
            }
            break;
        case kVolcano:  // volcano with a glowing crater
            img.fillPolygon({{W * 0.2f, horizon + 20.f},
                             {W * 0.42f, horizon - 90.f},
                             {W * 0.58f, horizon - 90.f},
                             {W * 0.8f, horizon + 20.f}},
                            dark);
            // Its half width of 0.08 W matches the flat top of the cone, which runs from 0.42 W to
            // 0.58 W.
            img.fillEllipse(W * 0.5f, horizon - 90.f, W * 0.08f, 4, rgb(0xff8020));
            // Three streams leave the crater at 0.46, 0.50 and 0.54 of the width and end at 0.40,
            // 0.50 and 0.60, so they fan out down the slope.
            for (int i = 0; i < 3; ++i)
                img.line(W * (0.46f + i * 0.04f), horizon - 88.f, W * (0.4f + i * 0.1f),
                         horizon - 20.f, 2, rgb(0xff6010, 200));
            break;
        case kGlacier:  // glacier: ice spires
            for (int x = 6; x < W; x += 20 + rng.below(20)) {
                float tall = rng.range(30, 80);
                img.fillPolygon({{x - 8.f, horizon + 20.f},
                                 {float(x), horizon + 20 - tall},
                                 {x + 8.f, horizon + 20.f}},
                                rgb(0xc8e8ff));
                // A white line from the tip to the middle of the right half of the base gives the
                // flat spire a lit edge.
                img.line(float(x), horizon + 20 - tall, x + 4.f, horizon + 20.f, 1, white);
            }
            break;
        case kNightForest:  // night forest: pines and a moon
            // The moon comes first so that pines can stand in front of it.
            img.fillEllipse(W * 0.78f, 60, 16, 16, rgb(0xfff8d0));
            // Steps can be shorter than a pine's 18 point base, so neighbours may overlap and
            // close up into a forest.
            for (int x = 0; x < W; x += 14 + rng.below(10)) {
                float tall = rng.range(40, 80);
                img.fillPolygon({{x - 9.f, horizon + 22.f},
                                 {float(x), horizon + 22 - tall},
                                 {x + 9.f, horizon + 22.f}},
                                rgb(0x0a2a20));
            }
            break;
        case kDesert:  // desert: pyramids and a cactus
            for (float x : {W * 0.25f, W * 0.62f})
                img.fillPolygon(
                    {{x - 50, horizon + 20.f}, {x, horizon - 40.f}, {x + 50, horizon + 20.f}},
                    shade(b.hills, 0.9f));
            img.fillRoundRect(int(W * 0.85f), horizon - 10, 6, 32, 3, grassDark);
            img.fillRoundRect(int(W * 0.85f) - 6, horizon, 5, 12, 2, grassDark);
            break;
        default:  // dark castle
            // Four towers at 0.25, 0.42, 0.59 and 0.76 of the width, 60 and 100 points tall in
            // turn. Each roof adds 30 and overhangs its tower by 2 on both sides.
            for (int i = 0; i < 4; ++i) {
                int x = int(W * (0.25f + i * 0.17f)), tall = 60 + (i % 2) * 40;
                img.fillRect(x - 10, horizon + 20 - tall, 20, tall, dark);
                img.fillPolygon({{x - 12.f, float(horizon + 20 - tall)},
                                 {float(x), horizon - tall - 10.f},
                                 {x + 12.f, float(horizon + 20 - tall)}},
                                dark);
                img.fillRect(x - 2, horizon + 20 - tall + 14, 4, 6, rgb(0xffd060));
            }
    }
}

Image fieldBackground(int w, int h) {
    Image img = pointCanvas(w, h);
    const int W = img.width(), H = img.height();
    // With a constant seed, every picture of the same size built on the field shows the same
    // meadow.
    Rng rng(5);
    const int horizon = int(H * 0.3f);  // from the top
    // Runs 20 points past the horizon so that no bare strip is left behind the hills.
    img.gradientRect(0, 0, W, horizon + 20, sky, skyLight);
    for (int i = 0; i < 4; ++i) {  // clouds
        float cx = rng.range(20, W - 20), cy = rng.range(30, horizon - 50);
        // Three overlapping puffs, 14 apart. The comparison counts as 1 for the middle one, which
        // lifts it by 5.
        for (int k = 0; k < 3; ++k)
            img.fillEllipse(cx + (k - 1) * 14, cy - (k == 1) * 5, 14, 8, rgb(0xffffff, 230));
    }
    // The pale far range goes first, then the darker near one over it.
    hills(img, horizon + 10, 28, 0.025f, 1.0f, rgb(0x7ab0a0));
    hills(img, horizon + 20, 18, 0.04f, 3.0f, grassDark);
    img.gradientRect(0, horizon + 14, W, H - horizon - 14, grass, rgb(0x4e9a2a));
    // Mown stripes and tufts give the meadow depth.
    for (int y = horizon + 20; y < H; y += 24) img.fillRect(0, y, W, 10, rgb(0x80d040, 60));
    for (int i = 0; i < 160; ++i) {
        int x = rng.below(W), y = horizon + 20 + rng.below(H - horizon - 20);
        // Each tuft is a light blade with a dark one beside it, two points right and one lower.
        img.fillRect(x, y, 1, 2, grassLight);
        img.fillRect(x + 2, y + 1, 1, 2, grassDark);
    }
    const Rgba flowers[3] = {pink, goldLight, white};
    for (int i = 0; i < 60; ++i)
        img.fillRect(rng.below(W), horizon + 30 + rng.below(H - horizon - 30), 2, 2,
                     flowers[i % 3]);
    // A dirt path from the bottom, where the hero stands, up into the field.
    for (int y = int(H * 0.7f); y < H; ++y) {
        // Half the path's width is 18 at its far end and grows by a quarter point per row, so 120
        // rows further down it is 48. This makes the path seem to come closer.
        float half = 18 + (y - H * 0.7f) * 0.25f;
        img.fillRect(int(W * 0.5f - half), y, int(half * 2), 1, rgb(0xc8a060));
    }
    // Small trees near the horizon, then larger ones lower down, go from far to near. They keep to
    // the sides, clear of the path.
    for (float x : {14.f, 40.f, float(W - 16), float(W - 42)}) tree(img, x, horizon + 40.f, 26);
    for (float x : {22.f, float(W - 24)}) tree(img, x, H * 0.55f, 30);
    return toPixels(img);
}

Image battleGround(int boss, int w, int h) {
    const int biome = bossLook(boss).biome;
    const GroundColours& b = kGrounds[biome];
    Image img = pointCanvas(w, h);
    const int W = img.width(), H = img.height();
    // The boss number is part of the seed, so two bosses sharing a biome still get different
    // ground.
    Rng rng(40 + boss);
    const int horizon = int(H * 0.52f);
    img.gradientRect(0, 0, W, horizon + 30, b.skyTop, b.skyBottom);
    for (int i = 0; i < 40; ++i)
        img.fillRect(rng.below(W), rng.below(horizon), 1, 1,
                     rgb(0xffffff, uint8_t(rng.range(80, 220))));
    // The boss number also shapes the ridge. Boss 7, for instance, gets frequency 0.026 and phase
    // 11.9.
    hills(img, horizon, 60, 0.02f + 0.003f * (boss % 5), boss * 1.7f, b.hills);
    hills(img, horizon + 20, 30, 0.035f, boss * 0.9f, shade(b.hills, 0.75f));
    // Has to come between the hills, which would cover the landmarks, and the ground, which hides
    // their feet.
    landmarks(img, biome, horizon, b, rng);
    img.gradientRect(0, horizon + 20, W, H - horizon - 20, b.groundTop, b.groundBottom);
    // The arena: a lighter oval where the boss and the hero face each other.
    img.fillEllipse(W * 0.5f, H * 0.62f, W * 0.46f, 40, rgb(0xffffff, 40));
    for (int i = 0; i < 70; ++i)
        img.fillRect(rng.below(W), horizon + 24 + rng.below(H - horizon - 24), 2, 1,
                     shade(b.groundTop, 1.2f));
    // Spread over sky and ground alike, at reduced alpha, as the last layer.
    for (int i = 0; i < 30; ++i)
        img.fillRect(rng.below(W), rng.below(H), 1, 2, Rgba{b.speck.r, b.speck.g, b.speck.b, 120});
    return toPixels(img);
}

// One line of text centred on (cx, cy), made smaller until it fits `maxWidth`
// pixels (0: any width).
void words(Image& img, const PaintContext& ctx, const std::string& text, int sizePx, float cx,
           float cy, Rgba fill, Rgba edge, int maxWidth = 0) {
    // Without a text renderer the picture is still made, just without its words.
    if (!ctx.text) return;
    Image t;
    // Renders first and measures afterwards, two pixels smaller each time. At 12 or below the text
    // is accepted even if it is still too wide, so the loop always ends. The edge is a tenth of
    // the size but at least 2: 40 gives 4, 15 gives 2.
    for (;; sizePx -= 2) {
        t = ctx.text->renderText(text, sizePx, fill, edge, std::max(2, sizePx / 10));
        if (maxWidth == 0 || t.width() <= maxWidth || sizePx <= 12) break;
    }
    img.draw(t, int(cx - t.width() * 0.5f), int(cy - t.height() * 0.5f));
}

// y is the line the sprites' lower edges rest on. The width is split into n equal slots with a
// monster centred in each: 640 pixels and four kinds give centres at 80, 240, 400 and 560.
void monsterParade(Image& img, const PaintContext& ctx, float y, const int* kinds, int n) {
    for (int i = 0; i < n; ++i) {
        Image m = monster(ctx, kinds[i], 80, 80).scaledNearest(2);
        img.draw(m, int(img.width() * (i + 0.5f) / n - m.width() * 0.5f), int(y - m.height()));
    }
}

}  // namespace

Image background(const PaintContext&, int boss, int w, int h) {
    return boss == 0 ? fieldBackground(w, h) : battleGround(boss, w, h);
}

Image splash(const PaintContext& ctx, int japanese, int w, int h) {
    Image img = fieldBackground(w, h);
    // The dark veil goes on before words and figures, so it dims the landscape alone.
    img.fillRect(0, 0, w, h, rgb(0x000000, 60));
    words(img, ctx, "Grazmoor", w / 6, w * 0.5f, h * 0.3f, goldLight, woodDark);
    words(img, ctx, japanese ? "まものの草原" : "A Field of Monsters", w / 14, w * 0.5f, h * 0.4f,
          white, navy);
    const int kinds[4] = {1, 11, 5, 21};
    monsterParade(img, ctx, h * 0.68f, kinds, 4);
    // Standing pose, facing the viewer, enlarged to three times its size.
    Image heroImg = hero(1, 0, 64, 64).scaledNearest(3);
    img.draw(heroImg, (w - heroImg.width()) / 2, int(h * 0.72f));
    words(img, ctx, japanese ? "よみこみ中…" : "Loading…", w / 20, w * 0.5f, h * 0.93f, white, ink);
    return img;
}

// 0 Japanese, 1 English, 2 the one banner of other platforms. The main
// buttons sit on the banner's strip whenever the language is not Japanese
// (and the banner is drawn above them), so the English and the other
// platforms' banners are see-through; only the Japanese one carries a picture.
Image banner(const PaintContext& ctx, int variant, int w, int h) {
    if (variant != 0) return Image(w, h);
    Image pts = pointCanvas(w, h);
    framedBox(pts, 0, 0, pts.width(), pts.height(), 4, navy, 2, rgb(0x4f6fb0), rgb(0x2e3f7a));
    Image img = toPixels(pts);
    Image m = monster(ctx, 13, 80, 80);
    img.draw(m, 8, (h - m.height()) / 2);
    // Mirrored, and placed 8 pixels from the right edge just as the first is from the left. The
    // text limit of w - 200 leaves 100 pixels per side, 12 more than a monster and its margin
    // take.
    img.draw(monster(ctx, 27, 80, 80).flippedX(), w - 88, (h - 80) / 2);
    words(img, ctx, "まものを育てて草原の主になろう!", h * 2 / 5, w * 0.5f, h * 0.5f, white, ink,
          w - 200);
    return img;
}

Image prologue(const PaintContext& ctx, int page, int w, int h) {
    static const char* const kLines[5][2] = {
        {"むかしむかし、", "まものたちの住む草原がありました。"},
        {"草原のまものをタップすると", "ゴールドがもらえます。"},
        {"ゴールドでまものを仲間にすると", "草原にどんどん集まってきます。"},
        {"同じまものがあつまると", "合体して強いまものになります!"},
        {"さあ、ボスをたおして", "草原の主をめざそう!"},
    };
    Image img = page == 4 ? battleGround(20, w, h) : fieldBackground(w, h);
    img.fillRect(0, 0, w, h, rgb(0x000000, 70));
    // Page 2 lines up four of the same kind. On page 3 the last one is kind 2, and the arrow added
    // later sits at 0.75 w, between the third and fourth slots.
    const int row1[5][4] = {
        {1, 2, 3, 4}, {5, 1, 6, 2}, {1, 1, 1, 1}, {1, 1, 1, 2}, {21, 25, 28, 30}};
    monsterParade(img, ctx, h * 0.52f, row1[page % 5], 4);
    if (page == 1) {  // a tap and a coin
        // At 0.38 w the glow falls almost on the second monster of the row, whose centre is at
        // 0.375 w.
        img.glow(w * 0.38f, h * 0.42f, 60, goldLight, 0.8f);
        words(img, ctx, "+10 Gold", w / 16, w * 0.38f, h * 0.35f, goldLight, ink);
    }
    if (page == 4) {
        // The same number as the battle ground chosen above, so the boss stands on its own ground.
        // It is drawn after the parade and can cover part of it.
        Image b = boss(ctx, 20, 320, 320);
        img.draw(b, (w - b.width()) / 2, int(h * 0.12f));
    }
    // The story box: two lines and the "tap to go on" mark.
    const int boxTop = int(h * 0.66f), boxHeight = 300;
    // 40 pixels narrower than the page and drawn at x = 20, which leaves equal margins.
    Image box = pointCanvas(w - 40, boxHeight);
    framedBox(box, 0, 0, box.width(), box.height(), 8, wood, 3, paper, paperShade);
    img.draw(toPixels(box), 20, boxTop);
    for (int i = 0; i < 2; ++i)
        words(img, ctx, kLines[page % 5][i], w / 17, w * 0.5f, boxTop + 95 + i * 70.f, ink, paper,
              w - 90);
    words(img, ctx, "▼", w / 22, w * 0.88f, boxTop + boxHeight - 40.f, red, paper);
    if (page == 3) words(img, ctx, "→", w / 10, w * 0.75f, h * 0.48f, goldLight, ink);
    // Seen from behind, looking into the scene. Drawn after the story box, so the hero stays whole
    // where the two overlap.
    Image heroImg = hero(1, 3, 64, 64).scaledNearest(2);
    img.draw(heroImg, (w - heroImg.width()) / 2, int(h * 0.54f));
    return img;
}

}  // namespace assetgen::art
