// A TrueType face rasterised with FreeType, for bitmap fonts and for the
// words painted into pictures.
//
// `open` returns null and logs one line naming the Debian package when the
// font file is missing. Glyphs come back as white pictures whose alpha is
// the coverage; `renderText` lays out one line with an optional outline.
#pragma once

#include <memory>
#include <string>

#include "Image.h"

namespace assetgen {

struct Glyph {
    Image bitmap;  // white, alpha = coverage
    int left = 0;  // pen to bitmap's left edge
    int top = 0;   // baseline to bitmap's top edge (upwards)
    int advance = 0;
};

class FontFace {
  public:
    // The CJK-capable font of fonts-vlgothic, found by a fixed list of paths.
    static std::unique_ptr<FontFace> openDefault();
    static std::unique_ptr<FontFace> open(const std::string& path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool hasGlyph(char32_t c) const;
    // Renders at `pixelSize` (em height in pixels).
    Glyph glyph(char32_t c, int pixelSize) const;
    int ascender(int pixelSize) const;
    int lineHeight(int pixelSize) const;
    int kerning(char32_t left, char32_t right, int pixelSize) const;

    // One line of UTF-8 text, filled with `fill`, outlined `outlinePx` wide.
    Image renderText(const std::string& utf8, int pixelSize, Rgba fill, Rgba outline,
                     int outlinePx) const;

  private:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Grows the alpha of a coverage picture by `radius` pixels (round brush).
Image dilateAlpha(const Image& coverage, int radius);
std::u32string decodeUtf8(const std::string& text);

}  // namespace assetgen
