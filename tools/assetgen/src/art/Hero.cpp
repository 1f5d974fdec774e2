// The hero and the priest: chibi figures in four directions (0 down, 1 left,
// 2 right, 3 up) with three walking poses (0 left foot, 1 standing, 2 right
// foot).
#include "Art.h"
#include "Draw.h"
#include "Palette.h"

namespace assetgen::art {

using namespace palette;

namespace {

struct FigureLook {
    Rgba hair, skin, tunic, trim, legs, cape;
    bool robe;   // long robe instead of tunic and legs
    bool staff;  // carries a staff instead of a sword
};

void figure(Image& img, const FigureLook& L, int pose, int dir) {
    const float cx = img.width() * 0.5f;
    const int ground = img.height() - 2;
    const int step = pose == 1 ? 0 : (pose == 0 ? -1 : 1);
    const bool side = dir == 1 || dir == 2;
    const int facing = dir == 1 ? -1 : 1;
    // The cape hangs behind: beside the body from the side, over it from the back.
    auto cape = [&] {
        img.fillPolygon({{cx - 5.f, 14},
                         {cx + 5.f, 14},
                         {cx + 6.f - side * facing * 3, float(ground - 3)},
                         {cx - 6.f - side * facing * 3, float(ground - 3)}},
                        L.cape);
    };
    if (side) cape();
    // Legs or robe hem.
    if (L.robe) {
        img.fillPolygon(
            {{cx - 5.f, 17}, {cx + 5.f, 17}, {cx + 7.f, float(ground)}, {cx - 7.f, float(ground)}},
            L.tunic);
        img.fillRect(int(cx - 7), ground - 2, 14, 2, L.trim);
        img.fillRect(int(cx - 3 + step * 2), ground, 3, 1, L.legs);
    } else {
        // A stepping leg is lifted by two points.
        const int liftLeft = step < 0 ? 2 : 0, liftRight = step > 0 ? 2 : 0;
        img.fillRect(int(cx - 4 + step), ground - 6, 3, 6 - liftLeft, L.legs);
        img.fillRect(int(cx + 1 - step), ground - 6, 3, 6 - liftRight, L.legs);
        img.fillRect(int(cx - 4 + step), ground - 1 - liftLeft, 3, 1, woodDark);
        img.fillRect(int(cx + 1 - step), ground - 1 - liftRight, 3, 1, woodDark);
        img.fillRoundRect(int(cx - 5), 16, 10, ground - 21, 2, L.tunic);
        img.fillRect(int(cx - 5), ground - 8, 10, 1, L.trim);  // belt
    }
    if (dir == 3) cape();
    // Arms swing opposite to the legs.
    if (!side) {
        img.fillRect(int(cx - 7), 17 - step, 2, 6, L.tunic);
        img.fillRect(int(cx + 5), 17 + step, 2, 6, L.tunic);
        img.fillRect(int(cx - 7), 23 - step, 2, 2, L.skin);
        img.fillRect(int(cx + 5), 23 + step, 2, 2, L.skin);
    } else {
        img.fillRect(int(cx - 1 + step * facing), 17, 3, 6, shade(L.tunic, 0.85f));
        img.fillRect(int(cx - 1 + step * facing), 23, 3, 2, L.skin);
    }
    // Weapon in the right hand (seen from the front and the right side).
    if (dir == 0 || dir == 2) {
        float hx = dir == 0 ? cx + 6 : cx + 1 + step, hy = 24.f + (dir == 0 ? step : 0);
        if (L.staff) {
            img.line(hx, hy - 12, hx, hy + 5, 1, woodLight);
            img.fillEllipse(hx, hy - 13, 2, 2, cyan);
        } else {
            img.line(hx, hy, hx + 3, hy - 9, 1.5f, rgb(0xe0e8f0));
            img.fillRect(int(hx) - 1, int(hy) - 1, 3, 1, gold);
        }
    }
    // Head: hair, face, eyes by direction.
    const float hy = 10;
    img.fillEllipse(cx, hy, 7.5f, 7, L.hair);
    if (dir != 3) {
        float fx = cx + (side ? facing * 2.0f : 0);
        img.fillEllipse(fx, hy + 1.5f, side ? 5.0f : 6.0f, 5, L.skin);
        img.fillRect(int(cx - 7), int(hy - 5), 15, 3, L.hair);  // fringe
        if (side) {
            img.fillRect(int(fx + facing * 2), int(hy + 1), 1, 2, ink);
        } else {
            img.fillRect(int(cx - 3), int(hy + 1), 1, 2, ink);
            img.fillRect(int(cx + 2), int(hy + 1), 1, 2, ink);
            img.fillRect(int(cx - 5), int(hy + 3), 1, 1, pink);
            img.fillRect(int(cx + 4), int(hy + 3), 1, 1, pink);
        }
    }
    img.outline(ink);
}

const FigureLook kHero = {rgb(0x8a4b2a), rgb(0xffd7b0), rgb(0x3b7dd8), rgb(0xf7c531),
                          rgb(0x4a3a5a), rgb(0xd94a4a), false,         false};
const FigureLook kPriest = {rgb(0x9ad0f0), rgb(0xffd7b0), rgb(0xf4f4ff), rgb(0x3fa0e0),
                            rgb(0x6b3e26), rgb(0x9ad0f0), true,          true};

}  // namespace

Image hero(int pose, int direction, int w, int h) {
    Image img = pointCanvas(w, h);
    figure(img, kHero, pose, direction);
    return toPixels(img);
}

Image priest(int pose, int direction, int w, int h) {
    Image img = pointCanvas(w, h);
    figure(img, kPriest, pose, direction);
    return toPixels(img);
}

}  // namespace assetgen::art
