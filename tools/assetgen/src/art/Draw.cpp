/*
 * Paints a framed box from the outside in, each smaller shape covering the middle of the one
 * before: ink, then rim, then a gradient face cut to a rounded shape.
 */
#include "Draw.h"

#include <algorithm>

#include "Palette.h"

namespace assetgen::art {

void framedBox(Image& img, int x, int y, int w, int h, int radius, Rgba rim, int rimWidth,
               Rgba faceTop, Rgba faceBottom) {
    img.fillRoundRect(x, y, w, h, radius, palette::ink);
    img.fillRoundRect(x + 1, y + 1, w - 2, h - 2, std::max(1, radius - 1), rim);
    img.fillRect(x + radius, y + 1, w - 2 * radius, 1, shade(rim, 1.3f));
    int inset = 1 + rimWidth;
    int fw = w - 2 * inset, fh = h - 2 * inset;
    // A 10-wide box with a rim of 4 has an inset of 5, so no face is left to draw.
    if (fw <= 0 || fh <= 0) return;
    int r = std::max(1, radius - rimWidth);
    // The white shape is only a mask: where its corners stay transparent, the rim keeps showing
    // instead of the square gradient.
    Image face(fw, fh);
    face.fillRoundRect(0, 0, fw, fh, r, palette::white);
    Image grad(fw, fh);
    grad.gradientRect(0, 0, fw, fh, faceTop, faceBottom);
    for (int j = 0; j < fh; ++j)
        for (int i = 0; i < fw; ++i)
            if (face.at(i, j).a) img.set(x + inset + i, y + inset + j, grad.at(i, j));
    img.fillRect(x + inset + r, y + inset, fw - 2 * r, 1, shade(faceTop, 1.15f));
    img.fillRect(x + inset + r, y + inset + fh - 1, fw - 2 * r, 1, shade(faceBottom, 0.85f));
}

}  // namespace assetgen::art
