#include "Image.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {
uint8_t clamp8(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.0f, 255.0f)));
}
}  // namespace

Rgba shade(Rgba c, float f) {
    // A factor above 1 brightens and stops at 255: 200 x 1.5 gives 255. Alpha is kept.
    return Rgba{clamp8(c.r * f), clamp8(c.g * f), clamp8(c.b * f), c.a};
}

Rgba mix(Rgba a, Rgba b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The difference is taken as an int, so it may be negative: from 200 to 100 at t = 0.25 gives
    // 175.
    auto m = [t](uint8_t x, uint8_t y) { return clamp8(x + (y - x) * t); };
    return Rgba{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Image::Image(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height), fill) {}

Rgba Image::at(int x, int y) const {
    // Reading outside gives a default colour, which lets `outline` and `dilateAlpha` look past the
    // edges without checks of their own.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return pixels_[size_t(y) * width_ + x];
}

void Image::set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[size_t(y) * width_ + x] = c;
}

void Image::blendOver(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || c.a == 0) return;
    Rgba& d = pixels_[size_t(y) * width_ + x];
    // An opaque source, or an empty pixel below, needs no mixing: the colour is stored as it is.
    if (c.a == 255 || d.a == 0) {
        d = c;
        return;
    }
    float sa = c.a / 255.0f, da = d.a / 255.0f;
    // The mixed colour is divided by the combined alpha because pixels are not premultiplied. That
    // alpha is above zero here, since `c.a` is. Colour 200 at alpha 128 over an opaque 100 gives
    // 150.
    float oa = sa + da * (1 - sa);
    auto ch = [&](uint8_t s, uint8_t t) { return clamp8((s * sa + t * da * (1 - sa)) / oa); };
    d = Rgba{ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), clamp8(oa * 255)};
}

void Image::blendAdd(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Rgba& d = pixels_[size_t(y) * width_ + x];
    float f = c.a / 255.0f;
    d.r = clamp8(d.r + c.r * f);
    d.g = clamp8(d.g + c.g * f);
    d.b = clamp8(d.b + c.b * f);
    // The pixel becomes opaque even if the added light is nearly nothing, so a glow on a
    // transparent picture leaves opaque pixels within its radius.
    d.a = 255;
}

void Image::fill(Rgba c) {
    std::fill(pixels_.begin(), pixels_.end(), c);
}

void Image::clearRect(int x, int y, int w, int h) {
    // Uses `set`, because `blendOver` skips colours with alpha 0 and could not erase.
    for (int j = std::max(0, y); j < std::min(height_, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(width_, x + w); ++i) set(i, j, Rgba{});
}

void Image::clearEllipse(float cx, float cy, float rx, float ry) {
    // The scan reaches one pixel further out, since `int()` cuts off fractions; the ellipse test
    // decides what is cleared.
    for (int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y)
        for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f) set(x, y, Rgba{});
        }
}

void Image::fillRect(int x, int y, int w, int h, Rgba c) {
    for (int j = std::max(0, y); j < std::min(height_, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(width_, x + w); ++i) blendOver(i, j, c);
}

void Image::gradientRect(int x, int y, int w, int h, Rgba top, Rgba bottom) {
    for (int j = 0; j < h; ++j) {
        // Dividing by h - 1 makes the last row exactly `bottom`: 5 rows use 0, 0.25, 0.5, 0.75 and
        // 1. A single row takes `top`.
        Rgba c = mix(top, bottom, h > 1 ? float(j) / (h - 1) : 0);
        fillRect(x, y + j, w, 1, c);
    }
}

void Image::fillRoundRect(int x, int y, int w, int h, int radius, Rgba c) {
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            // `dx` and `dy` tell how far a pixel reaches into a corner zone, and are 0 between the
            // corners. For w = 10 and radius 4, columns 0 and 9 both give 3, columns 3 to 6 give
            // 0.
            int dx = std::max({radius - i - 1, i - (w - radius), 0});
            int dy = std::max({radius - j - 1, j - (h - radius), 0});
            // With radius 4 the corner pixel gives 9 + 9 = 18 and stays out, its neighbour 4 + 9 =
            // 13 is filled. The zero tests are what fills a plain rectangle of radius 0.
            if (dx * dx + dy * dy < radius * radius || dx == 0 || dy == 0)
                blendOver(x + i, y + j, c);
        }
    }
}

void Image::fillEllipse(float cx, float cy, float rx, float ry, Rgba c) {
    // Radii of zero or less draw nothing, which also keeps the divisions below from dividing by
    // zero.
    if (rx <= 0 || ry <= 0) return;
    int y0 = int(std::floor(cy - ry)), y1 = int(std::ceil(cy + ry));
    int x0 = int(std::floor(cx - rx)), x1 = int(std::ceil(cx + rx));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f) blendOver(x, y, c);
        }
}

void Image::shadedEllipse(float cx, float cy, float rx, float ry, Rgba c) {
    if (rx <= 0 || ry <= 0) return;
    int y0 = int(std::floor(cy - ry)), y1 = int(std::ceil(cy + ry));
    int x0 = int(std::floor(cx - rx)), x1 = int(std::ceil(cx + rx));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            float d = dx * dx + dy * dy;
            if (d > 1.0f) continue;
            // Three bands read as pixel-art shading rather than a smooth blur.
            float light = -(dx + dy) * 0.7f + (1 - d) * 0.3f;
            // The light comes from the upper left, as y grows downwards. The centre has light 0.3
            // and keeps its colour; dx = dy = -0.5 gives 0.85 and is brightened; dx = dy = 0.5
            // gives -0.55 and is darkened.
            float f = light > 0.45f ? 1.25f : light > -0.35f ? 1.0f : 0.75f;
            blendOver(x, y, shade(c, f));
        }
}

void Image::fillPolygon(const std::vector<Point>& pts, Rgba c) {
    if (pts.size() < 3) return;
    float minY = pts[0].y;
    float maxY = minY;
    for (const Point& p : pts) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    std::vector<float> xs;
    for (int y = int(std::floor(minY)); y <= int(std::ceil(maxY)); ++y) {
        float sy = y + 0.5f;
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            const Point& a = pts[i];
            const Point& b = pts[(i + 1) % pts.size()];
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = int(std::ceil(xs[i] - 0.5f)); x <= int(std::floor(xs[i + 1] - 0.5f)); ++x)
                blendOver(x, y, c);
    }
}

void Image::line(float x0, float y0, float x1, float y1, float thickness, Rgba c) {
    float len = std::hypot(x1 - x0, y1 - y0);
    // A line without length has no direction to divide by, so it becomes a dot as wide as the
    // line.
    if (len < 1e-3f) {
        fillEllipse(x0, y0, thickness * 0.5f, thickness * 0.5f, c);
        return;
    }
    // This vector stands at right angles to the line and is half the thickness long. From (0, 0)
    // to (10, 0) with thickness 2 it is (0, 1), giving a box from y = -1 to y = 1.
    float nx = -(y1 - y0) / len * thickness * 0.5f, ny = (x1 - x0) / len * thickness * 0.5f;
    fillPolygon({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}},
                c);
}

void Image::ring(float cx, float cy, float radius, float thickness, Rgba c) {
    int r = int(std::ceil(radius + thickness));
    for (int y = int(cy) - r; y <= int(cy) + r; ++y)
        for (int x = int(cx) - r; x <= int(cx) + r; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // The thickness is centred on the radius: radius 10 with thickness 4 covers distances
            // 8 to 12.
            if (std::abs(d - radius) <= thickness * 0.5f) blendOver(x, y, c);
        }
}

void Image::glow(float cx, float cy, float radius, Rgba c, float intensity) {
    if (radius <= 0) return;
    int x0 = std::max(0, int(cx - radius)), x1 = std::min(width_ - 1, int(cx + radius) + 1);
    int y0 = std::max(0, int(cy - radius)), y1 = std::min(height_ - 1, int(cy + radius) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
            if (d >= 1) continue;
            // The light falls off with the square: halfway out a quarter of the intensity is left.
            // Intensities above 1 widen the full-strength core; 4 reaches full strength up to half
            // the radius.
            float f = (1 - d) * (1 - d) * intensity;
            blendAdd(x, y, Rgba{c.r, c.g, c.b, clamp8(255 * std::min(f, 1.0f))});
        }
}

void Image::glowLine(float x0, float y0, float x1, float y1, float radius, Rgba c,
                     float intensity) {
    float len = std::hypot(x1 - x0, y1 - y0);
    int bx0 = std::max(0, int(std::min(x0, x1) - radius)),
        bx1 = std::min(width_ - 1, int(std::max(x0, x1) + radius) + 1);
    int by0 = std::max(0, int(std::min(y0, y1) - radius)),
        by1 = std::min(height_ - 1, int(std::max(y0, y1) + radius) + 1);
    for (int y = by0; y <= by1; ++y)
        for (int x = bx0; x <= bx1; ++x) {
            float px = x + 0.5f - x0, py = y + 0.5f - y0;
            // `t` is the nearest point of the segment, 0 at its start and 1 at its end. Clamping
            // rounds off the ends: past the end of (0, 0) to (10, 0), px = 13 is measured from 10.
            // Each pixel is lit once, so the line has no brighter spots as overlapping glows
            // would.
            float t =
                len > 0 ? std::clamp((px * (x1 - x0) + py * (y1 - y0)) / (len * len), 0.f, 1.f) : 0;
            float d = std::hypot(px - t * (x1 - x0), py - t * (y1 - y0)) / radius;
            if (d >= 1) continue;
            float f = (1 - d) * (1 - d) * intensity;
            blendAdd(x, y, Rgba{c.r, c.g, c.b, clamp8(255 * std::min(f, 1.0f))});
        }
}

void Image::outline(Rgba c) {
    // New pixels go into a copy while the tests read the old picture; written in place, the
    // outline would count as shape and keep spreading during the scan.
    std::vector<Rgba> out = pixels_;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            if (at(x, y).a != 0) continue;
            // The four direct neighbours count, not the diagonal ones, and faint pixels with alpha
            // up to 127 get no outline.
            if (at(x - 1, y).a > 127 || at(x + 1, y).a > 127 || at(x, y - 1).a > 127 ||
                at(x, y + 1).a > 127)
                out[size_t(y) * width_ + x] = c;
        }
    pixels_ = std::move(out);
}

void Image::draw(const Image& src, int x, int y) {
    for (int j = 0; j < src.height(); ++j)
        for (int i = 0; i < src.width(); ++i) blendOver(x + i, y + j, src.at(i, j));
}

// Unlike `draw`, this replaces the pixels, alpha included, so transparent parts of `src` erase
// what was there.
void Image::copy(const Image& src, int x, int y) {
    for (int j = 0; j < src.height(); ++j)
        for (int i = 0; i < src.width(); ++i) set(x + i, y + j, src.at(i, j));
}

Image Image::scaledNearest(int factor) const {
    Image out(width_ * factor, height_ * factor);
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x)
            out.pixels_[size_t(y) * out.width_ + x] = at(x / factor, y / factor);
    return out;
}

Image Image::scaledDown(int width, int height) const {
    Image out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each target pixel averages its own block of source pixels. Going from 10 to 4
            // columns the blocks are 0-1, 2-4, 5-6 and 7-9. At least one source pixel is taken,
            // even if the target is larger.
            int sx0 = x * width_ / width, sx1 = std::max(sx0 + 1, (x + 1) * width_ / width);
            int sy0 = y * height_ / height, sy1 = std::max(sy0 + 1, (y + 1) * height_ / height);
            float r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int j = sy0; j < sy1; ++j)
                for (int i = sx0; i < sx1; ++i) {
                    Rgba p = at(i, j);
                    float pa = p.a / 255.0f;
                    // Colours are weighted by alpha, so hidden colours of transparent pixels do
                    // not bleed in. One opaque red pixel among three transparent ones gives pure
                    // red with alpha 64.
                    r += p.r * pa, g += p.g * pa, b += p.b * pa, a += pa, ++n;
                }
            if (a > 0)
                out.set(x, y,
                        Rgba{clamp8(r / a), clamp8(g / a), clamp8(b / a), clamp8(a / n * 255)});
        }
    return out;
}

Image Image::flippedX() const {
    Image out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.set(width_ - 1 - x, y, at(x, y));
    return out;
}

void Image::tint(Rgba c) {
    // Multiplying turns white into exactly `c` and leaves black black, which is why glyphs are
    // kept white. The alpha of `c` is ignored.
    for (Rgba& p : pixels_)
        p = Rgba{uint8_t(p.r * c.r / 255), uint8_t(p.g * c.g / 255), uint8_t(p.b * c.b / 255), p.a};
}

}  // namespace assetgen
