// RGBA picture with the drawing primitives the generator's art is made of.
//
// Pixels are straight (not premultiplied) 8-bit RGBA, row 0 at the top.
// Every primitive clips to the picture, so callers may draw partly outside.
// `blendOver` composites normally; `blendAdd` adds light (for effects drawn
// on black). Everything is deterministic: no clocks, no global state.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

constexpr Rgba rgb(uint32_t hex, uint8_t alpha = 255) {
    return Rgba{uint8_t(hex >> 16), uint8_t(hex >> 8), uint8_t(hex), alpha};
}
// Scales the colour channels by `f` (clamped), keeping alpha.
Rgba shade(Rgba c, float f);
// Linear mix of two colours, t in [0, 1].
Rgba mix(Rgba a, Rgba b, float t);

struct Point {
    float x = 0, y = 0;
};

class Image {
  public:
    Image() = default;
    Image(int width, int height, Rgba fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    const std::vector<Rgba>& pixels() const { return pixels_; }

    Rgba at(int x, int y) const;  // transparent outside
    void set(int x, int y, Rgba c);
    void blendOver(int x, int y, Rgba c);
    void blendAdd(int x, int y, Rgba c);

    void fill(Rgba c);
    void clearRect(int x, int y, int w, int h);  // makes the area transparent
    void clearEllipse(float cx, float cy, float rx, float ry);
    void fillRect(int x, int y, int w, int h, Rgba c);
    // Vertical gradient from `top` to `bottom`.
    void gradientRect(int x, int y, int w, int h, Rgba top, Rgba bottom);
    void fillRoundRect(int x, int y, int w, int h, int radius, Rgba c);
    void fillEllipse(float cx, float cy, float rx, float ry, Rgba c);
    // Ellipse lit from the upper left: lighter there, darker lower right.
    void shadedEllipse(float cx, float cy, float rx, float ry, Rgba c);
    void fillPolygon(const std::vector<Point>& points, Rgba c);
    void line(float x0, float y0, float x1, float y1, float thickness, Rgba c);
    void ring(float cx, float cy, float radius, float thickness, Rgba c);

    // Additive light: a soft disc whose brightness falls off to 0 at `radius`.
    void glow(float cx, float cy, float radius, Rgba c, float intensity = 1.0f);
    // Additive line with a soft halo of `radius` around its core.
    void glowLine(float x0, float y0, float x1, float y1, float radius, Rgba c,
                  float intensity = 1.0f);

    // Paints every transparent pixel that touches an opaque one (4-neighbour).
    void outline(Rgba c);
    // Draws `src` with its top-left at (x, y), composited over.
    void draw(const Image& src, int x, int y);
    // Copies `src` as is (no blending), top-left at (x, y).
    void copy(const Image& src, int x, int y);
    Image scaledNearest(int factor) const;
    // Box-filtered shrink to the given size (for thumbnails).
    Image scaledDown(int width, int height) const;
    Image flippedX() const;
    // Tints the colour channels by `c` (multiplies), keeping alpha.
    void tint(Rgba c);

  private:
    int width_ = 0, height_ = 0;
    std::vector<Rgba> pixels_;
};

}  // namespace assetgen
