// Bitmap fonts in the AngelCode BMFont text format: "<name>.fnt" and its
// pages "<name>_<n>.png" (white glyphs with a dark outline, so labels can
// still be tinted). Characters the face lacks are left out and logged.
#pragma once

#include <set>
#include <string>

#include "FontFace.h"

namespace assetgen {

struct BitmapFontStyle {
    int pixelSize;  // em size in pixels (design points x content scale)
    int outline;    // outline width in pixels
    Rgba fillTop, fillBottom, edge;
};

bool writeBitmapFont(const std::string& dir, const std::string& name, const FontFace& face,
                     const std::set<char32_t>& characters, const BitmapFontStyle& style);

}  // namespace assetgen
