#include "BitmapFont.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "Png.h"
#include "engine/base/Log.h"

namespace assetgen {

namespace {

constexpr int kMaxPageSize = 1024;
// Gap in pixels between neighbours, so that smoothing at a glyph's edge doesn't pick up the next
// one.
constexpr int kSpacing = 2;

struct PlacedGlyph {
    char32_t id;
    Image image;
    int x = 0, y = 0, page = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
};

// Places the glyphs on shelves of square pages, each group from a fresh
// page; returns the number of pages.
int packShelves(const std::vector<PlacedGlyph*>& order, const std::vector<int>& group,
                int pageSize) {
    // `shelf` is the height of the tallest glyph in the current row and decides how far down the
    // next row starts.
    int page = 0, x = 0, y = 0, shelf = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        PlacedGlyph* g = order[i];
        if (i > 0 && group[i] != group[i - 1] && (x > 0 || y > 0)) ++page, x = 0, y = 0, shelf = 0;
        // On a 128-pixel page, glyphs 60 wide land at x = 0 and 62; the third would end at 124 +
        // 60 = 184 and opens a new shelf.
        if (x + g->image.width() > pageSize) x = 0, y += shelf + kSpacing, shelf = 0;
        if (y + g->image.height() > pageSize) ++page, x = 0, y = 0, shelf = 0;
        g->x = x, g->y = y, g->page = page;
        x += g->image.width() + kSpacing;
        shelf = std::max(shelf, g->image.height());
    }
    return page + 1;
}

// The widened shape in the edge colour lies underneath, and the glyph is blended over it with a
// vertical gradient. The shift by the outline width keeps it centred in the larger image.
Image styledGlyph(const Glyph& g, const BitmapFontStyle& style) {
    Image out = dilateAlpha(g.bitmap, style.outline);
    out.tint(style.edge);
    for (int y = 0; y < g.bitmap.height(); ++y) {
        // The gradient runs from 0 in the top row to 1 in the bottom row; a glyph one pixel high
        // takes the top colour, which avoids dividing by zero.
        Rgba fill = mix(style.fillTop, style.fillBottom,
                        g.bitmap.height() > 1 ? float(y) / (g.bitmap.height() - 1) : 0);
        for (int x = 0; x < g.bitmap.width(); ++x) {
            uint8_t a = g.bitmap.at(x, y).a;
            if (a)
                out.blendOver(x + style.outline, y + style.outline,
                              Rgba{fill.r, fill.g, fill.b, a});
        }
    }
    return out;
}

}  // namespace

bool writeBitmapFont(const std::string& dir, const std::string& name, const FontFace& face,
                     const std::set<char32_t>& characters, const BitmapFontStyle& style,
                     const std::vector<std::set<char32_t>>& later) {
    const int base = face.ascender(style.pixelSize) + style.outline;
    const int lineHeight = face.lineHeight(style.pixelSize) + style.outline * 2;
    std::vector<PlacedGlyph> glyphs;
    std::vector<int> tierOf;
    std::string missing;
    auto place = [&](char32_t id, char32_t drawn, int tier) {
        Glyph g = face.glyph(drawn, style.pixelSize);
        PlacedGlyph p{id, g.bitmap.empty() ? Image() : styledGlyph(g, style)};
        p.xoffset = g.left;
        p.yoffset = base - g.top - style.outline;
        p.xadvance = g.advance + style.outline;
        glyphs.push_back(std::move(p));
        tierOf.push_back(tier);
    };
    std::vector<const std::set<char32_t>*> groups{&characters};
    for (const std::set<char32_t>& g : later) groups.push_back(&g);
    std::set<char32_t> placed;
    int tier = 0;
    for (const std::set<char32_t>* set : groups) {
        for (char32_t c : *set) {
            if (c < 32 || c == kReplacementCharacter || !placed.insert(c).second) continue;
            if (c != 32 && !face.hasGlyph(c)) {
                missing += " U+" + [c] {
                    std::ostringstream o;
                    o << std::hex << uint32_t(c);
                    return o.str();
                }();
                continue;
            }
            place(c, c, tier);
        }
        ++tier;
    }
    if (face.hasGlyph(kReplacementCharacter))
        place(kReplacementCharacter, kReplacementCharacter, 0);
    else if (face.hasGlyph(U'\u25A1'))
        place(kReplacementCharacter, U'\u25A1', 0);
    if (!missing.empty())
        engine::log("assetgen: %s lacks glyphs for%s", name.c_str(), missing.c_str());

    // Shelf packing, group by group, tallest first so shelves stay tight.
    std::vector<size_t> index(glyphs.size());
    for (size_t i = 0; i < index.size(); ++i) index[i] = i;
    std::stable_sort(index.begin(), index.end(), [&](size_t a, size_t b) {
        if (tierOf[a] != tierOf[b]) return tierOf[a] < tierOf[b];
        return glyphs[a].image.height() > glyphs[b].image.height();
    });
    std::vector<PlacedGlyph*> order;
    std::vector<int> group;
    for (size_t i : index) order.push_back(&glyphs[i]), group.push_back(tierOf[i]);
    // The smallest square page that holds every glyph, else full-size pages.
    int pageSize = 128;
    while (pageSize < kMaxPageSize && packShelves(order, group, pageSize) > 1) pageSize *= 2;
    const int pages = packShelves(order, group, pageSize);

    std::ostringstream fnt;
    fnt << "info face=\"VL Gothic\" size=" << style.pixelSize
        << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0"
        << " spacing=" << kSpacing << "," << kSpacing << " outline=" << style.outline << "\n";
    fnt << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << pageSize
        << " scaleH=" << pageSize << " pages=" << pages << " packed=0\n";
    std::vector<Image> pageImages(pages, Image(pageSize, pageSize));
    for (int p = 0; p < pages; ++p)
        fnt << "page id=" << p << " file=\"" << name << "_" << p << ".png\"\n";
    fnt << "chars count=" << glyphs.size() << "\n";
    for (const PlacedGlyph& g : glyphs) {
        pageImages[g.page].copy(g.image, g.x, g.y);
        fnt << "char id=" << uint32_t(g.id) << " x=" << g.x << " y=" << g.y
            << " width=" << g.image.width() << " height=" << g.image.height()
            << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset << " xadvance=" << g.xadvance
            << " page=" << g.page << " chnl=15\n";
    }
    std::vector<std::string> kernLines;
    for (const PlacedGlyph& a : glyphs) {
        if (a.id > 127) continue;  // the face kerns Latin pairs only
        for (const PlacedGlyph& b : glyphs) {
            if (b.id > 127) continue;
            int k = face.kerning(a.id, b.id, style.pixelSize);
            if (k != 0)
                kernLines.push_back("kerning first=" + std::to_string(uint32_t(a.id)) +
                                    " second=" + std::to_string(uint32_t(b.id)) +
                                    " amount=" + std::to_string(k));
        }
    }
    fnt << "kernings count=" << kernLines.size() << "\n";
    for (const std::string& k : kernLines) fnt << k << "\n";

    const std::string pageBase = dir + "/" + name + "_";
    for (int p = 0; p < pages; ++p) {
        std::string file = pageBase;
        file += std::to_string(p);
        file += ".png";
        if (!writePng(file, pageImages[p])) return false;
    }
    std::ofstream out(dir + "/" + name + ".fnt", std::ios::binary);
    out << fnt.str();
    if (!out) {
        engine::log("assetgen: cannot write %s/%s.fnt", dir.c_str(), name.c_str());
        return false;
    }
    return true;
}

}  // namespace assetgen
