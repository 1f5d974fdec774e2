// Flip-book effect painters. `t` runs from 0 (first frame) to 1 (last).
// Additive ones draw light on black (black adds nothing); the dark ones
// draw with transparency for normal blending.
#pragma once

#include "Art.h"

namespace assetgen::fx {

// Fades the outer border of a frame to nothing, so an effect never shows the
// straight edge of its frame (additive: towards black; normal: transparent).
void softenEdges(Image& frame, bool additive);

Image magicCircle(int dark, int frame, int frames, int w, int h);
Image darkFigure(int, int frame, int frames, int w, int h);
Image orbBurst(int dark, int frame, int frames, int w, int h);
Image bolt(int kind, int frame, int frames, int w, int h);  // 0 yellow, 1 dark, 2 lightning 0..
Image purpleLight(int, int frame, int frames, int w, int h);
Image slashFire(int, int frame, int frames, int w, int h);
Image phoenix(int, int frame, int frames, int w, int h);
Image sword(int, int frame, int frames, int w, int h);
Image iceCrystal(int, int frame, int frames, int w, int h);
Image fire(int level, int frame, int frames, int w, int h);
Image blast(int level, int frame, int frames, int w, int h);
Image iceShards(int level, int frame, int frames, int w, int h);
Image water(int level, int frame, int frames, int w, int h);
Image wind(int level, int frame, int frames, int w, int h);
Image darkOrb(int level, int frame, int frames, int w, int h);
Image lightning(int level, int frame, int frames, int w, int h);
Image impact(int arm, int frame, int frames, int w, int h);
Image lightPillar(int small, int frame, int frames, int w, int h);

}  // namespace assetgen::fx
