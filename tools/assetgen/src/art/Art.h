// Painters: one function per kind of picture. Each returns a picture of
// exactly the requested pixel size; `index` is the number in the file name
// (or 0). Most painters draw at point resolution and double with
// nearest-neighbour scaling, which gives the pack its pixel-art look.
#pragma once

#include "../Image.h"

namespace assetgen {

class FontFace;

struct PaintContext {
    const FontFace* text = nullptr;  // for pictures that carry words
    int bossCount = 0;
};

using Painter = Image (*)(const PaintContext& ctx, int index, int widthPx, int heightPx);
// Effects: frame `frame` of `frames`; the picture is drawn on black for
// additive blending unless the effect is a normal-blend one.
using EffectPainter = Image (*)(int variant, int frame, int frames, int widthPx, int heightPx);

namespace art {
// Panels and buttons (Ui.cpp)
Image panel(const PaintContext&, int, int w, int h);
Image titledPanel(const PaintContext&, int, int w, int h);
Image menuPanel(const PaintContext&, int, int w, int h);
Image shopRow(const PaintContext&, int, int w, int h);
Image shopFooter(const PaintContext&, int, int w, int h);
Image mainMenuButton(const PaintContext&, int, int w, int h);
Image menuButton(const PaintContext&, int, int w, int h);
Image lockedMenuButton(const PaintContext&, int, int w, int h);
Image closeButton(const PaintContext&, int, int w, int h);
Image messageButton(const PaintContext&, int, int w, int h);
Image alertButton(const PaintContext&, int, int w, int h);
Image crossButton(const PaintContext&, int, int w, int h);
Image stateBox(const PaintContext&, int, int w, int h);
Image editBox(const PaintContext&, int, int w, int h);
Image meterFrame(const PaintContext&, int ver, int w, int h);
Image meterFill(const PaintContext&, int ver, int w, int h);
// Icons (Icons.cpp)
Image iconJewel(const PaintContext&, int, int w, int h);
Image iconJewelButton(const PaintContext&, int, int w, int h);
Image iconHeart(const PaintContext&, int full, int w, int h);
Image iconStar(const PaintContext&, int lit, int w, int h);
Image iconBadge(const PaintContext&, int, int w, int h);
Image iconArrow(const PaintContext&, int, int w, int h);
Image iconTreasure(const PaintContext&, int, int w, int h);
Image treasureBox(const PaintContext&, int goals, int w, int h);
Image iconShare(const PaintContext&, int, int w, int h);
Image iconMap(const PaintContext&, int, int w, int h);
Image iconSword(const PaintContext&, int, int w, int h);
Image iconSkull(const PaintContext&, int, int w, int h);
Image iconBook(const PaintContext&, int, int w, int h);
Image iconGear(const PaintContext&, int, int w, int h);
Image iconTrophy(const PaintContext&, int, int w, int h);
Image iconCrown(const PaintContext&, int, int w, int h);
Image iconSound(const PaintContext&, int on, int w, int h);
Image iconMenu(const PaintContext&, int, int w, int h);
Image effectButtonImage(const PaintContext&, int magic, int w, int h);
// Scenes and words (Scenes.cpp)
Image background(const PaintContext&, int boss, int w, int h);
Image splash(const PaintContext&, int japanese, int w, int h);
Image banner(const PaintContext&, int variant, int w, int h);
Image prologue(const PaintContext&, int page, int w, int h);
// Characters (Monsters.cpp, Hero.cpp, Bosses.cpp)
Image monster(const PaintContext&, int kind, int w, int h);
Image hero(int pose, int direction, int w, int h);
Image priest(int pose, int direction, int w, int h);
Image boss(const PaintContext&, int boss, int w, int h);
}  // namespace art

}  // namespace assetgen
