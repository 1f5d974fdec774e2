// Icons: jewels, hearts, stars, chests and the menu symbols.
#include <cmath>

#include "Art.h"
#include "Draw.h"
#include "Effects.h"
#include "Palette.h"

namespace assetgen::art {

using namespace palette;

namespace {

// Each painter stacks flat shapes from back to front on a point canvas and hands back the result
// of toPixels. Sizes are fractions of the canvas's own width, often for the vertical as well, so
// those icons expect a square. The ink outline is traced after the shapes are complete, because it
// works on the whole image. The jewel helper traces its own, while the heart, star and chest
// helpers leave that to the caller, which may still add highlights. The int argument picks a state
// for the heart, star, treasure box and sound icons, and the others ignore it.
void jewel(Image& img, float cx, float cy, float r) {
    // A cut gem: crown facets over a pointed pavilion.
    std::vector<Point> outlineShape = {{cx - r, cy - r * 0.3f},
                                       {cx - r * 0.55f, cy - r * 0.8f},
                                       {cx + r * 0.55f, cy - r * 0.8f},
                                       {cx + r, cy - r * 0.3f},
                                       {cx, cy + r}};
    // The full silhouette goes down first in cyan, so whatever the later facets leave uncovered
    // reads as the crown.
    img.fillPolygon(outlineShape, cyan);
    img.fillPolygon({{cx - r, cy - r * 0.3f}, {cx + r, cy - r * 0.3f}, {cx, cy + r}},
                    rgb(0x2a9fc0));
    // Shares its tip with the wider facet beneath and must follow it, or the darker blue would
    // hide it.
    img.fillPolygon({{cx - r * 0.3f, cy - r * 0.3f}, {cx + r * 0.3f, cy - r * 0.3f}, {cx, cy + r}},
                    rgb(0x5ee6f0));
    img.fillPolygon({{cx - r * 0.55f, cy - r * 0.8f},
                     {cx - r * 0.1f, cy - r * 0.8f},
                     {cx - r * 0.35f, cy - r * 0.3f}},
                    rgb(0xc8fbff));
    // This outlines everything on the image, so the gem needs an image of its own when other
    // artwork is present.
    img.outline(ink);
}

// Two lobes and a triangle. Each lobe reaches 0.05 r past the centre line, so no gap opens between
// them, and the triangle's top corners at 1.02 r fall just inside the lobes' edge (about 1.03 r at
// that height), so the sides join without a step.
void heart(Image& img, float cx, float cy, float r, Rgba c) {
    img.fillEllipse(cx - r * 0.5f, cy - r * 0.25f, r * 0.55f, r * 0.55f, c);
    img.fillEllipse(cx + r * 0.5f, cy - r * 0.25f, r * 0.55f, r * 0.55f, c);
    img.fillPolygon(
        {{cx - r * 1.02f, cy - r * 0.1f}, {cx + r * 1.02f, cy - r * 0.1f}, {cx, cy + r * 0.95f}},
        c);
}

// Gives ten corners, alternately on the outer radius and on an inner one of 0.45 r, in the order
// fillPolygon needs.
std::vector<Point> starShape(float cx, float cy, float r) {
    std::vector<Point> p;
    for (int i = 0; i < 10; ++i) {
        // Starts at minus 90 degrees, which is straight up because y grows downwards, and turns 36
        // degrees per corner: i = 0 gives (cx, cy - r), and i = 5 is the notch straight below the
        // centre.
        float a = -1.5707963f + i * 3.14159265f / 5;
        float rr = i % 2 ? r * 0.45f : r;
        p.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    return p;
}

// The lid takes two fifths of h, rounded down. An open lid rises lid / 2 above y, so the caller
// must leave that room: with h = 28 the lid is 11 high and starts 5 points above y.
void chest(Image& img, int x, int y, int w, int h, bool open, Rgba band) {
    int lid = h * 2 / 5;
    if (open) {
        img.fillRect(x + 2, y - lid / 2, w - 4, lid, woodDark);
        // Runs from the widest ellipse to the narrowest with alpha 70, 140 and 210, so the glow
        // brightens towards the middle. The body painted afterwards hides its lower half.
        for (int k = 3; k >= 1; --k)  // light spilling out of the open chest
            img.fillEllipse(x + w * 0.5f, float(y + lid), w * 0.2f * k, h * 0.15f * k,
                            rgb(0xfff0a0, uint8_t(70 * (4 - k))));
    } else {
        // Two points taller than the lid itself, so its lower edge tucks under the body.
        img.fillRoundRect(x, y, w, lid + 2, 4, wood);
        img.fillRect(x, y + lid - 1, w, 2, woodDark);
    }
    img.fillRect(x, y + lid, w, h - lid, wood);
    img.fillRect(x, y + lid + 2, w, 1, woodLight);
    // Both bands are 3 wide and 3 in from their side. On an open chest they start at the body,
    // since the lid is no longer in front.
    for (int bx : {x + 3, x + w - 6})
        img.fillRect(bx, open ? y + lid : y, 3, open ? h - lid : h, band);
    // The lock straddles the line between lid and body, so it has to come after both and after the
    // bands.
    img.fillRect(x + w / 2 - 2, y + lid - 2, 4, 5, goldLight);
    img.fillRect(x + w / 2 - 1, y + lid, 2, 2, ink);
}

Image iconCanvas(int w, int h) {
    return pointCanvas(w, h);
}

}  // namespace

// A radius of 0.42 of the width leaves a margin for the outline: on a 40 point canvas the gem runs
// from 3.2 to 36.8.
Image iconJewel(const PaintContext&, int, int w, int h) {
    Image img = iconCanvas(w, h);
    jewel(img, img.width() * 0.5f, img.height() * 0.5f, img.width() * 0.42f);
    return toPixels(img);
}

Image iconJewelButton(const PaintContext&, int, int w, int h) {
    Image img = iconCanvas(w, h);
    framedBox(img, 0, 0, img.width(), img.height(), 8, rgb(0x1f6f80), 2, rgb(0xeaffff),
              rgb(0x9ae8f0));
    // Jewel at the left; the jewel count label sits in the middle.
    Image gem(16, 16);
    // Radius 6.5 around 8 keeps the gem between 1.5 and 14.5, with room for its outline inside the
    // 16 point image. Drawn straight on the button, that outline pass would also take in the
    // frame.
    jewel(gem, 8, 8, 6.5f);
    img.draw(gem, 1, (img.height() - 16) / 2);
    return toPixels(img);
}

// The centre comes from the width for both axes. Any nonzero value of full gives the red heart
// with a gleam, zero the dull one.
Image iconHeart(const PaintContext&, int full, int w, int h) {
    Image img = iconCanvas(w, h);
    float c = img.width() * 0.5f, r = img.width() * 0.42f;
    heart(img, c, c, r, full ? red : rgb(0x5a4a5a));
    if (full) img.fillEllipse(c - r * 0.5f, c - r * 0.4f, r * 0.2f, r * 0.15f, pink);
    img.outline(ink);
    return toPixels(img);
}

Image iconStar(const PaintContext&, int lit, int w, int h) {
    Image img = iconCanvas(w, h);
    float c = img.width() * 0.5f;
    // The centre sits half a point low because a star reaches less far below its centre than
    // above. At width 32 the radius is 14.5, the top point lies at 2 and the lower points near 28.
    img.fillPolygon(starShape(c, c + 0.5f, c - 1.5f), lit ? goldLight : rgb(0x6a6070));
    if (lit) img.fillPolygon(starShape(c, c + 0.5f, c * 0.45f), rgb(0xfffbd0));
    img.outline(ink);
    return toPixels(img);
}

// The red disc is one point smaller than the white one, which leaves a thin white rim. The disc
// ends half a point from the edge, so there is no room for an ink outline.
Image iconBadge(const PaintContext&, int, int w, int h) {
    Image img = iconCanvas(w, h);
    float c = img.width() * 0.5f;
    img.fillEllipse(c, c, c - 0.5f, c - 0.5f, white);
    img.fillEllipse(c, c, c - 1.5f, c - 1.5f, red);
    return toPixels(img);
}

// Points down, with its tip at H - 3. Width and height are used separately, so the canvas need not
// be square.
Image iconArrow(const PaintContext&, int, int w, int h) {
    Image img = iconCanvas(w, h);
    float W = img.width(), H = img.height();
    img.fillPolygon({{W * 0.35f, 2},
                     {W * 0.65f, 2},
                     {W * 0.65f, H * 0.45f},
                     {W * 0.9f, H * 0.45f},
                     {W * 0.5f, H - 3},
                     {W * 0.1f, H * 0.45f},
                     {W * 0.35f, H * 0.45f}},
                    goldLight);
    img.fillRect(int(W * 0.38f), 3, 2, int(H * 0.45f), white);
    img.outline(ink);
    return toPixels(img);
}

Image iconTreasure(const PaintContext&, int, int w, int h) {
    Image img = iconCanvas(w, h);
    chest(img, 3, 6, img.width() - 6, img.height() - 10, false, gold);
    img.outline(ink);
    return toPixels(img);
}

// 0 closed wooden, 1 bronze, 2 silver, 3 open gold: one step per goal reached.
Image treasureBox(const PaintContext&, int goals, int w, int h) {
    // Indexed by the goals reached. The remainder below keeps a count past 3 inside the table, so
    // 4 shows the closed wooden chest again.
    const Rgba bands[4] = {greyDark, rgb(0xc07040), rgb(0xd8e0e8), goldLight};
    Image img = iconCanvas(w, h);
    // Starts at 8, lower than the treasure icon's 6, because the open lid swings above the chest's
    // top.
    chest(img, 3, 8, img.width() - 6, img.height() - 12, goals == 3, bands[goals % 4]);
    img.outline(ink);
    return toPixels(img);
}

Image iconShare(const PaintContext&, int, int w, int h) {
    Image img = iconCanvas(w, h);
    float c = img.width() * 0.5f;
    img.fillEllipse(c, c, c - 1, c - 1, sky);
    // A little bird: round body, wing and beak.
    img.fillEllipse(c, c + 1, c * 0.45f, c * 0.35f, white);
    img.fillEllipse(c + c * 0.3f, c - c * 0.25f, c * 0.22f, c * 0.22f, white);
    img.fillPolygon(
        {{c + c * 0.5f, c - c * 0.3f}, {c + c * 0.75f, c - c * 0.2f}, {c + c * 0.5f, c - c * 0.1f}},
        gold);
    // The wing follows the body so it shows on top of it, and its tip sticks out to the left: 0.6
    // c from the centre against the body's 0.45 c.
    img.fillPolygon({{c - c * 0.6f, c - c * 0.3f}, {c, c}, {c - c * 0.3f, c + c * 0.2f}}, skyLight);
    // The eye is a single point, set after the head. At width 40 it lands on (26, 14), inside the
    // head centred on (26, 15).
    img.set(int(c + c * 0.33f), int(c - c * 0.3f), ink);
    img.outline(ink);
    return toPixels(img);
}

Image iconMap(const PaintContext&, int, int w, int h) {
    Image img = iconCanvas(w, h);
    float W = img.width(), H = img.height();
    // The top and bottom edges zigzag at 0.36 and 0.64 of the width to suggest folds.
    img.fillPolygon({{3, 5},
                     {W * 0.36f, 3},
                     {W * 0.64f, 6},
                     {W - 3, 4},
                     {W - 3, H - 5},
                     {W * 0.64f, H - 3},
                     {W * 0.36f, H - 6},
                     {3, H - 4}},
                    paper);
    // Reuses the fold corners of the sheet above, so the two polygons must be changed together.
    img.fillPolygon({{W * 0.36f, 3}, {W * 0.64f, 6}, {W * 0.64f, H - 3}, {W * 0.36f, H - 6}},
                    paperShade);
    img.fillEllipse(W * 0.3f, H * 0.4f, 4, 3, grass);
    // Each dash is 2 wide and moves 3 right and 1 up, leaving a one point gap in a trail that
    // climbs towards the cross.
    for (int i = 0; i < 4; ++i) img.fillRect(int(W * 0.4f) + i * 3, int(H * 0.62f) - i, 2, 1, red);
    img.line(W * 0.7f - 3, H * 0.35f - 3, W * 0.7f + 3, H * 0.35f + 3, 2, red);
    img.line(W * 0.7f - 3, H * 0.35f + 3, W * 0.7f + 3, H * 0.35f - 3, 2, red);
    img.outline(ink);
    return toPixels(img);
}

Image iconSword(const PaintContext&, int, int w, int h) {
    Image img = iconCanvas(w, h);
    float W = img.width();
    // Blade, shine and grip all lie on the diagonal where x + y = W, and the guard crosses it at a
    // right angle at (0.275 W, 0.725 W). Moving one end alone would bend the sword.
    img.line(W * 0.25f, W * 0.75f, W * 0.82f, W * 0.18f, 4, rgb(0xe0e8f0));
    img.line(W * 0.3f, W * 0.7f, W * 0.8f, W * 0.2f, 1, white);
    img.line(W * 0.15f, W * 0.6f, W * 0.4f, W * 0.85f, 3, gold);
    img.line(W * 0.1f, W * 0.9f, W * 0.26f, W * 0.74f, 3, woodDark);
    img.outline(ink);
    return toPixels(img);
}

Image iconSkull(const PaintContext&, int, int w, int h) {
    Image img = iconCanvas(w, h);
    float W = img.width(), c = W * 0.5f;
    // Horned demon head: the boss button.
    img.fillPolygon(
        {{c - W * 0.3f, c - W * 0.1f}, {c - W * 0.42f, W * 0.08f}, {c - W * 0.12f, c - W * 0.25f}},
        rgb(0xf0e0c0));
    img.fillPolygon(
        {{c + W * 0.3f, c - W * 0.1f}, {c + W * 0.42f, W * 0.08f}, {c + W * 0.12f, c - W * 0.25f}},
        rgb(0xf0e0c0));
    // Painted after the horns so that it covers their roots.
    img.shadedEllipse(c, c + 1, W * 0.32f, W * 0.3f, purple);
    img.fillPolygon({{c - W * 0.2f, c - 1}, {c - W * 0.05f, c + 2}, {c - W * 0.18f, c + 4}},
                    goldLight);
    img.fillPolygon({{c + W * 0.2f, c - 1}, {c + W * 0.05f, c + 2}, {c + W * 0.18f, c + 4}},
                    goldLight);
    // Five fangs, each 3 wide and 3 apart, form an unbroken row 7.5 points to either side of the
    // centre. That pitch is fixed and only their length grows with the canvas.
    for (int i = -2; i <= 2; ++i)
        img.fillPolygon({{c + i * 3.f - 1.5f, c + W * 0.16f},
                         {c + i * 3.f + 1.5f, c + W * 0.16f},
                         {c + i * 3.f, c + W * 0.24f}},
                        white);
    img.outline(ink);
    return toPixels(img);
}

Image iconMenu(const PaintContext&, int, int w, int h) {
    Image img = iconCanvas(w, h);
    float W = img.width();
    // A spell book standing for the menu of magic and settings.
    img.fillRoundRect(int(W * 0.2f), int(W * 0.15f), int(W * 0.6f), int(W * 0.7f), 2,
                      rgb(0x8a3a9a));
    img.fillRect(int(W * 0.2f), int(W * 0.15f), 3, int(W * 0.7f), rgb(0x5a2066));
    img.fillRect(int(W * 0.3f) + 2, int(W * 0.8f), int(W * 0.48f), 2, paper);
    img.fillPolygon(starShape(W * 0.54f, W * 0.45f, W * 0.16f), goldLight);
    img.outline(ink);
    return toPixels(img);
}

Image iconBook(const PaintContext&, int, int w, int h) {
    Image img = iconCanvas(w, h);
    float W = img.width();
    // An open picture book with a slime on its page.
    img.fillPolygon({{W * 0.5f, W * 0.3f},
                     {W * 0.08f, W * 0.22f},
                     {W * 0.08f, W * 0.78f},
                     {W * 0.5f, W * 0.86f}},
                    paper);
    img.fillPolygon({{W * 0.5f, W * 0.3f},
                     {W * 0.92f, W * 0.22f},
                     {W * 0.92f, W * 0.78f},
                     {W * 0.5f, W * 0.86f}},
                    paperShade);
    img.shadedEllipse(W * 0.29f, W * 0.6f, W * 0.13f, W * 0.1f, grass);
    for (int i = 0; i < 4; ++i)
        img.fillRect(int(W * 0.58f), int(W * (0.38f + i * 0.1f)), int(W * 0.26f), 1, greyDark);
    // Drawn after both pages to cover the seam where they meet.
    img.line(W * 0.5f, W * 0.3f, W * 0.5f, W * 0.86f, 1, woodDark);
    img.outline(ink);
    return toPixels(img);
}

Image iconGear(const PaintContext&, int, int w, int h) {
    Image img = iconCanvas(w, h);
    float c = img.width() * 0.5f, r = img.width() * 0.3f;
    // Eight thick spokes at 45 degree steps run out from the centre to 1.35 r. The disc then
    // covers their inner part, and the ends left over are the teeth.
    for (int i = 0; i < 8; ++i) {
        float a = i * 3.14159265f / 4;
        img.line(c, c, c + std::cos(a) * r * 1.35f, c + std::sin(a) * r * 1.35f, 6, grey);
    }
    img.shadedEllipse(c, c, r, r, grey);
    // Cut after the disc, which would fill it again, and before the outline, which should trace
    // the finished shape with its hole.
    img.clearEllipse(c, c, r * 0.4f, r * 0.4f);
    img.outline(ink);
    return toPixels(img);
}

Image iconTrophy(const PaintContext&, int, int w, int h) {
    Image img = iconCanvas(w, h);
    float W = img.width();
    // Full rings centred on the cup's upper corners. The cup covers much of their inner halves,
    // and the rest serves as handles.
    img.ring(W * 0.25f, W * 0.38f, W * 0.12f, 3, gold);
    img.ring(W * 0.75f, W * 0.38f, W * 0.12f, 3, gold);
    img.fillPolygon({{W * 0.25f, W * 0.2f},
                     {W * 0.75f, W * 0.2f},
                     {W * 0.66f, W * 0.55f},
                     {W * 0.5f, W * 0.62f},
                     {W * 0.34f, W * 0.55f}},
                    gold);
    // The extra point of width makes up for rounding down. At W = 40 the stem fills rows 24 to 28
    // and the base starts at 29, so they touch.
    img.fillRect(int(W * 0.45f), int(W * 0.6f), int(W * 0.1f) + 1, int(W * 0.14f), gold);
    img.fillRect(int(W * 0.3f), int(W * 0.74f), int(W * 0.4f) + 1, int(W * 0.08f), woodDark);
    img.fillRect(int(W * 0.33f), int(W * 0.24f), 2, int(W * 0.2f), goldLight);
    img.outline(ink);
    return toPixels(img);
}

Image iconCrown(const PaintContext&, int, int w, int h) {
    Image img = iconCanvas(w, h);
    float W = img.width();
    img.fillPolygon({{W * 0.15f, W * 0.72f},
                     {W * 0.12f, W * 0.3f},
                     {W * 0.33f, W * 0.5f},
                     {W * 0.5f, W * 0.22f},
                     {W * 0.67f, W * 0.5f},
                     {W * 0.88f, W * 0.3f},
                     {W * 0.85f, W * 0.72f}},
                    gold);
    img.fillRect(int(W * 0.15f), int(W * 0.64f), int(W * 0.7f) + 1, 3, orange);
    // The stones come after the orange band because the lower edges of the side ones can overlap
    // it.
    img.fillEllipse(W * 0.5f, W * 0.55f, 2.5f, 2.5f, red);
    img.fillEllipse(W * 0.3f, W * 0.6f, 1.8f, 1.8f, cyan);
    img.fillEllipse(W * 0.7f, W * 0.6f, 1.8f, 1.8f, cyan);
    img.outline(ink);
    return toPixels(img);
}

Image iconSound(const PaintContext&, int on, int w, int h) {
    Image img = iconCanvas(w, h);
    float W = img.width();
    img.fillRect(int(W * 0.18f), int(W * 0.4f), int(W * 0.14f), int(W * 0.2f) + 1, grey);
    img.fillPolygon(
        {{W * 0.3f, W * 0.4f}, {W * 0.5f, W * 0.22f}, {W * 0.5f, W * 0.78f}, {W * 0.3f, W * 0.6f}},
        grey);
    if (on) {
        // The waves begin as whole circles around the centre, since only full rings are drawn
        // here.
        img.ring(W * 0.5f, W * 0.5f, W * 0.16f, 2.5f, grass);
        img.ring(W * 0.5f, W * 0.5f, W * 0.28f, 2.5f, grass);
        // This wipes the speaker together with the left halves, which is why the same two shapes
        // are painted again right after it.
        img.clearRect(0, 0, int(W * 0.52f), int(W));  // keep only the right halves
        img.fillRect(int(W * 0.18f), int(W * 0.4f), int(W * 0.14f), int(W * 0.2f) + 1, grey);
        img.fillPolygon({{W * 0.3f, W * 0.4f},
                         {W * 0.5f, W * 0.22f},
                         {W * 0.5f, W * 0.78f},
                         {W * 0.3f, W * 0.6f}},
                        grey);
    } else {
        img.line(W * 0.6f, W * 0.38f, W * 0.82f, W * 0.62f, 3, red);
        img.line(W * 0.6f, W * 0.62f, W * 0.82f, W * 0.38f, 3, red);
    }
    img.outline(ink);
    return toPixels(img);
}

}  // namespace assetgen::art
