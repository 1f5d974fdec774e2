/*
 * Turns characters of one TrueType face into white coverage pictures and pixel metrics through
 * FreeType, and joins such glyphs into a line of text. The pixel size and the loaded glyph are
 * state of the face itself, so the size-dependent queries take the lock, set the size again and
 * copy their result out before the lock is released. `renderText` decodes its text first and then
 * calls those queries one after another. It holds no lock itself, because the mutex is not
 * recursive and `glyph` would block on it.
 */
#include "FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "engine/base/Log.h"

namespace assetgen {

struct FontFace::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::mutex mutex;  // FreeType faces are not safe to share between threads
    // The face goes before the library, since FT_Done_FreeType also frees the faces still open in
    // it. Both tests matter when `open` fails halfway and leaves one or both pointers null.
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::openDefault() {
    static const char* const kPaths[] = {
        "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf",
        "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf",
    };
    // The first path that exists decides: if that file cannot be opened, the result is null and
    // the next path is not tried.
    for (const char* path : kPaths)
        if (std::filesystem::exists(path)) return open(path);
    engine::log(
        "assetgen: font VL-Gothic-Regular.ttf not found; install the Debian package "
        "fonts-vlgothic");
    return nullptr;
}

std::unique_ptr<FontFace> FontFace::open(const std::string& path) {
    if (!std::filesystem::exists(path)) {
        engine::log("assetgen: font %s not found; install the Debian package fonts-vlgothic",
                    path.c_str());
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // The face is opened only once the library is up. On either failure `impl` goes out of scope
    // and releases what was already created.
    if (FT_Init_FreeType(&impl->library) != 0 ||
        FT_New_Face(impl->library, path.c_str(), 0, &impl->face) != 0) {
        engine::log("assetgen: cannot open font %s (Debian package fonts-vlgothic)", path.c_str());
        return nullptr;
    }
    // `std::make_unique` cannot reach the private constructor, hence the plain `new`.
    return std::unique_ptr<FontFace>(new FontFace(std::move(impl)));
}

bool FontFace::hasGlyph(char32_t c) const {
    std::lock_guard lock(impl_->mutex);
    // Index 0 is FreeType's answer for a character the face does not map.
    return FT_Get_Char_Index(impl_->face, c) != 0;
}

Glyph FontFace::glyph(char32_t c, int pixelSize) const {
    std::lock_guard lock(impl_->mutex);
    FT_Face face = impl_->face;
    // A width of 0 means the same as the height.
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
    Glyph g;
    // A failed load returns an empty glyph with advance 0, which `renderText` passes over without
    // a gap. A character the face lacks is no failure: FreeType then loads glyph 0, so ask
    // `hasGlyph` first.
    if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return g;
    const FT_Bitmap& bm = face->glyph->bitmap;
    g.bitmap = Image(int(bm.width), int(bm.rows));
    // Rows lie `pitch` bytes apart, which can be more than the width. The pixels are copied
    // because the next load reuses the face's glyph slot.
    for (int y = 0; y < int(bm.rows); ++y)
        for (int x = 0; x < int(bm.width); ++x)
            g.bitmap.set(x, y, Rgba{255, 255, 255, bm.buffer[y * bm.pitch + x]});
    g.left = face->glyph->bitmap_left;
    g.top = face->glyph->bitmap_top;
    // FreeType counts in 1/64 pixel: 832 >> 6 gives 13 pixels.
    g.advance = int(face->glyph->advance.x >> 6);
    return g;
}

int FontFace::ascender(int pixelSize) const {
    std::lock_guard lock(impl_->mutex);
    FT_Set_Pixel_Sizes(impl_->face, 0, FT_UInt(pixelSize));
    return int(impl_->face->size->metrics.ascender >> 6);
}

int FontFace::lineHeight(int pixelSize) const {
    std::lock_guard lock(impl_->mutex);
    FT_Set_Pixel_Sizes(impl_->face, 0, FT_UInt(pixelSize));
    return int(impl_->face->size->metrics.height >> 6);
}

int FontFace::kerning(char32_t left, char32_t right, int pixelSize) const {
    std::lock_guard lock(impl_->mutex);
    FT_Face face = impl_->face;
    if (!FT_HAS_KERNING(face)) return 0;
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
    FT_Vector k{};
    // Kerning is looked up by glyph index, not by character. `k` starts at zero, so a failed
    // lookup yields no kerning.
    FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                   FT_KERNING_DEFAULT, &k);
    return int(k.x >> 6);
}

Image dilateAlpha(const Image& coverage, int radius) {
    // The result is `radius` pixels larger on each side, so its pixel (x, y) lies over the
    // source's (x - radius, y - radius). A caller must shift it back by `radius` to keep it
    // aligned.
    Image out(coverage.width() + 2 * radius, coverage.height() + 2 * radius);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            int best = 0;
            // Each pixel takes the strongest alpha under the brush; at 255 nothing can raise it,
            // so the remaining rows are skipped.
            for (int dy = -radius; dy <= radius && best < 255; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    // The extra `radius` rounds the brush out. For radius 3 the limit is 12:
                    // offset (3, 1) gives 10 and counts, (3, 2) gives 13 and does not.
                    if (dx * dx + dy * dy > radius * radius + radius) continue;
                    best = std::max<int>(best, coverage.at(x - radius + dx, y - radius + dy).a);
                }
            out.set(x, y, Rgba{255, 255, 255, uint8_t(best)});
        }
    return out;
}

Image FontFace::renderText(const std::string& utf8, int pixelSize, Rgba fill, Rgba outline,
                           int outlinePx) const {
    std::u32string text = decodeUtf8(utf8);
    int width = 0;
    for (char32_t c : text) width += glyph(c, pixelSize).advance;
    int asc = ascender(pixelSize);
    Image out(width + 2 * outlinePx + 2, lineHeight(pixelSize) + 2 * outlinePx + 2);
    int pen = outlinePx + 1;
    for (char32_t c : text) {
        Glyph g = glyph(c, pixelSize);
        // The baseline lies at outlinePx + 1 + asc, and `top` counts upwards from it. With no
        // outline, asc 11 and top 10, the glyph starts at row 2.
        int x = pen + g.left, y = outlinePx + 1 + asc - g.top;
        if (outlinePx > 0) {
            Image ring = dilateAlpha(g.bitmap, outlinePx);
            ring.tint(outline);
            out.draw(ring, x - outlinePx, y - outlinePx);
        }
        Image body = g.bitmap;
        body.tint(fill);
        out.draw(body, x, y);
        pen += g.advance;
    }
    return out;
}

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = text[i];
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the text is skipped like a stray byte. For a plain
        // ASCII byte the limit is one higher, so the last byte of the text still passes.
        if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) {
            ++i;  // stray byte: skip it rather than guess
            continue;
        }
        // The mask keeps the payload bits of the lead byte, 0x0f for a three-byte sequence. E3 81
        // 82 thus goes 0x3, 0xC1, 0x3042.
        char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char d = text[i + k];
            if ((d >> 6) != 2) ok = false;
            cp = (cp << 6) | (d & 0x3f);
        }
        // After a broken sequence only the lead byte is dropped, so a valid character starting
        // inside it is still found.
        i += ok ? extra + 1 : 1;
        if (ok) out.push_back(cp);
    }
    return out;
}

}  // namespace assetgen
