// Panels, rows, buttons, boxes and meters.
#include "Art.h"
#include "Draw.h"
#include "Palette.h"

namespace assetgen::art {

using namespace palette;

// Sizes are read from img instead of w and h, because drawing happens in the canvas's own units
// and toPixels runs as the last step. The context and version arguments are unused, so only the
// size shapes the result.
Image panel(const PaintContext&, int, int w, int h) {
    Image img = pointCanvas(w, h);
    // The box has to be painted before the studs, which sit on top of it. Adding 0.5 keeps them
    // symmetric: on a canvas 100 wide their centres are at 5.5 and 94.5.
    framedBox(img, 0, 0, img.width(), img.height(), 8, wood, 4, paper, paperShade);
    // Corner studs make the wooden frame read as a frame.
    for (int cx : {5, img.width() - 6})
        for (int cy : {5, img.height() - 6})
            img.fillEllipse(cx + 0.5f, cy + 0.5f, 1.5f, 1.5f, gold);
    return toPixels(img);
}

// The screens put their title 15 points below the top: a ribbon carries it.
void titleRibbon(Image& img) {
    // Starting at 10 and taking 20 off the width leaves 10 free on both sides. The ribbon spans 3
    // to 29 from the top, so it must move if the title line does.
    framedBox(img, 10, 3, img.width() - 20, 26, 6, woodDark, 2, woodLight, wood);
}

Image titledPanel(const PaintContext&, int, int w, int h) {
    Image img = pointCanvas(w, h);
    framedBox(img, 0, 0, img.width(), img.height(), 8, wood, 4, paper, paperShade);
    // The ribbon overlaps the top border, so it has to come after the box.
    titleRibbon(img);
    return toPixels(img);
}

// Diamonds repeat every 16, and y / 16 % 2 shifts alternate rows by 8: the rows at y 10, 26 and 42
// start at x 12, 20 and 12. The ribbon is painted after them so that no diamond shows through the
// title.
Image menuPanel(const PaintContext&, int, int w, int h) {
    Image img = pointCanvas(w, h);
    framedBox(img, 0, 0, img.width(), img.height(), 8, navy, 4, rgb(0x4f6fb0), rgb(0x2e3f7a));
    // A faint diamond pattern so the large surface is not flat.
    for (int y = 10; y < img.height() - 10; y += 16)
        for (int x = 12 + (y / 16 % 2) * 8; x < img.width() - 10; x += 16)
            img.fillPolygon({{float(x), y - 2.f},
                             {x + 2.f, float(y)},
                             {float(x), y + 2.f},
                             {x - 2.f, float(y)}},
                            rgb(0x6f8fd0, 90));
    titleRibbon(img);
    return toPixels(img);
}

// Rows are drawn light and neutral: the screens tint them gold or grey.
Image shopRow(const PaintContext&, int, int w, int h) {
    Image img = pointCanvas(w, h);
    framedBox(img, 0, 0, img.width(), img.height(), 6, rgb(0xc8c8c8), 2, rgb(0xffffff),
              rgb(0xe4e4e4));
    img.fillRect(6, img.height() / 2, 58, 1, rgb(0xd0d0d0));  // under the picture slot
    // The slot starts at 6 and is 58 wide, so it ends at 64. Its height follows the row, leaving 4
    // free above and below.
    img.fillRoundRect(6, 4, 58, img.height() - 8, 5, rgb(0xf0f0f0));
    return toPixels(img);
}

// Uses the same border and fill colours as titleRibbon, so a change to one should be matched in
// the other.
Image shopFooter(const PaintContext&, int, int w, int h) {
    Image img = pointCanvas(w, h);
    framedBox(img, 0, 0, img.width(), img.height(), 5, woodDark, 2, woodLight, wood);
    return toPixels(img);
}

Image mainMenuButton(const PaintContext&, int, int w, int h) {
    Image img = pointCanvas(w, h);
    // Starting at 1 and taking 2 off each dimension leaves a margin of one on all four sides; the
    // other framed buttons below do the same.
    framedBox(img, 1, 1, img.width() - 2, img.height() - 2, 8, navy, 2, rgb(0x6ab4ff), blue);
    return toPixels(img);
}

Image menuButton(const PaintContext&, int, int w, int h) {
    Image img = pointCanvas(w, h);
    framedBox(img, 1, 1, img.width() - 2, img.height() - 2, 7, woodDark, 2, rgb(0xfff4d6),
              paperShade);
    return toPixels(img);
}

// Margin, corner radius and border width equal those of menuButton, so the outline stays put when
// one replaces the other.
Image lockedMenuButton(const PaintContext&, int, int w, int h) {
    Image img = pointCanvas(w, h);
    framedBox(img, 1, 1, img.width() - 2, img.height() - 2, 7, greyDark, 2, rgb(0xb8b8b8),
              rgb(0x8a8a8a));
    // A padlock in the lower right; the magic's own icon covers the centre.
    int lx = img.width() - 18, ly = img.height() - 20;
    // The ring goes first: the body, which starts at ly + 6, then covers its lower part and leaves
    // a shackle. The body is 13 wide from width - 18, so it ends 5 short of the right edge.
    img.ring(lx + 6.f, ly + 5.f, 4, 2, ink);
    img.fillRoundRect(lx, ly + 6, 13, 10, 2, ink);
    // Being one smaller on each side lets the ink body show as an outline. The keyhole at lx + 6
    // is the middle column of 13.
    img.fillRoundRect(lx + 1, ly + 7, 11, 8, 2, gold);
    img.fillRect(lx + 6, ly + 9, 1, 3, ink);
    return toPixels(img);
}

Image closeButton(const PaintContext&, int, int w, int h) {
    Image img = pointCanvas(w, h);
    framedBox(img, 1, 1, img.width() - 2, img.height() - 2, 8, rgb(0x8a2d2d), 2, rgb(0xff7b6b),
              red);
    return toPixels(img);
}

Image messageButton(const PaintContext&, int, int w, int h) {
    Image img = pointCanvas(w, h);
    framedBox(img, 1, 1, img.width() - 2, img.height() - 2, 8, grassDark, 2, rgb(0x8fe07a), grass);
    return toPixels(img);
}

Image alertButton(const PaintContext&, int, int w, int h) {
    Image img = pointCanvas(w, h);
    framedBox(img, 1, 1, img.width() - 2, img.height() - 2, 8, rgb(0x9a6a10), 2, goldLight, orange);
    return toPixels(img);
}

Image crossButton(const PaintContext&, int, int w, int h) {
    Image img = pointCanvas(w, h);
    // Both centre coordinates come from the width, so the disc is centred only on a square canvas.
    // At width 32, c is 16 and r is 15, which leaves a margin of one.
    float c = img.width() * 0.5f, r = c - 1;
    img.fillEllipse(c, c, r, r, ink);
    img.shadedEllipse(c, c, r - 1.5f, r - 1.5f, red);
    // The arms reach 0.42 of the radius each way, which keeps the cross within the red disc: for r
    // = 15 they run from 9.7 to 22.3.
    float d = r * 0.42f;
    img.line(c - d, c - d, c + d, c + d, 3.5f, white);
    img.line(c - d, c + d, c + d, c - d, 3.5f, white);
    return toPixels(img);
}

Image stateBox(const PaintContext&, int, int w, int h) {
    Image img = pointCanvas(w, h);
    framedBox(img, 0, 0, img.width(), img.height(), 7, woodDark, 2, rgb(0x5a3a2a), rgb(0x3a2418));
    // A coin at the left marks the number as gold.
    return toPixels(img);
}

Image editBox(const PaintContext&, int, int w, int h) {
    Image img = pointCanvas(w, h);
    framedBox(img, 0, 0, img.width(), img.height(), 4, greyDark, 1, rgb(0x30304a), rgb(0x40405e));
    return toPixels(img);
}

Image meterFrame(const PaintContext&, int, int w, int h) {
    Image img = pointCanvas(w, h);
    img.fillRoundRect(0, 0, img.width(), img.height(), 3, ink);
    // Insetting by one and reducing the radius from 3 to 2 leaves an even ink outline, corners
    // included.
    img.fillRoundRect(1, 1, img.width() - 2, img.height() - 2, 2, rgb(0x3a3048));
    return toPixels(img);
}

Image meterFill(const PaintContext&, int ver, int w, int h) {
    // Boss red, hero green, progress gold.
    const Rgba colours[3] = {red, grass, gold};
    // The remainder keeps the index within the table, so version 4 gives grass again. ver must not
    // be negative, because % keeps the sign.
    Rgba c = colours[ver % 3];
    Image img = pointCanvas(w, h);
    img.gradientRect(0, 0, img.width(), img.height(), shade(c, 1.3f), shade(c, 0.8f));
    // Drawn after the gradient, which would otherwise paint over this bright top edge.
    img.fillRect(0, 0, img.width(), 1, shade(c, 1.6f));
    return toPixels(img);
}

}  // namespace assetgen::art
