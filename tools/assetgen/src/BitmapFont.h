// Bitmap fonts in the AngelCode BMFont text format: "<name>.fnt" and its
// pages "<name>_<n>.png" (white glyphs with a dark outline, so labels can
// still be tinted). Characters the face lacks are left out and logged.
//
// Each group of `later` characters is packed after the ones before it, from
// a fresh page, so a text of the first group's characters needs only the
// first page(s): a label decodes only the pages it draws from. Every
// font also holds U+FFFD, the mark a label draws for a character the font
// lacks (the face's own, else its white square U+25A1).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "FontFace.h"

namespace assetgen {

struct BitmapFontStyle {
    int pixelSize;  // em size in pixels (design points x content scale)
    int outline;    // outline width in pixels
    Rgba fillTop, fillBottom, edge;
};

bool writeBitmapFont(const std::string& dir, const std::string& name, const FontFace& face,
                     const std::set<char32_t>& characters, const BitmapFontStyle& style,
                     const std::vector<std::set<char32_t>>& later = {});

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

}  // namespace assetgen
