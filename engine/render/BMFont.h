// AngelCode BMFont text files (.fnt) and their page textures.
//
// Reads the lines "info", "common" (lineHeight, base, scaleW, scaleH,
// pages), "page" (id, file), "chars", "char" (id x y width height xoffset
// yoffset xadvance page chnl) and "kerning" (first second amount); other
// lines are ignored. Page files are found beside the .fnt, then through the
// search paths. All metrics stay in font pixels.
//
// BMFont::load() caches fonts by full path. It returns null, with one log
// line, for a missing font, a missing page picture or a malformed file (no
// common line, bad numbers, a glyph on a page that does not exist). Pages are
// decoded when a glyph on them is first drawn, so a big font costs only the
// pages its texts use; a page that cannot be decoded is logged once and its
// glyphs are not drawn.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

struct BMGlyph {
    Rect rect;  // pixels in its page, origin top-left
    float xOffset = 0, yOffset = 0, xAdvance = 0;
    int page = 0;
};

// The parsed text of a .fnt file, before any page is loaded.
struct BMFontData {
    float lineHeight = 0, base = 0;
    int pageCount = 0;
    std::map<int, std::string> pageFiles;  // page id -> file name
    std::map<char32_t, BMGlyph> glyphs;
    std::map<std::pair<char32_t, char32_t>, float> kernings;
};

// Parses the text of a .fnt file; nullopt with the reason in `error`.
std::optional<BMFontData> parseBMFont(std::string_view text, std::string& error);

class BMFont : public Ref {
  public:
    static BMFont* load(const std::string& fntFile);
    // Forgets every cached font (tests start clean with it).
    static void purgeCache();

    float getLineHeight() const { return data_.lineHeight; }
    float getBase() const { return data_.base; }
    const BMGlyph* glyph(char32_t c) const;
    // The glyph a label draws for `c`: its own, else the font's replacement
    // mark (U+FFFD, else "?"), else null. A missing glyph is logged once.
    const BMGlyph* glyphOrReplacement(char32_t c, char32_t& drawn);
    float kerning(char32_t first, char32_t second) const;
    // The page picture, decoded on first use; null when it cannot be.
    Texture* page(int id);
    const std::string& getPath() const { return path_; }
    // Logs a missing glyph the first time this font is asked for it.
    void reportMissingGlyph(char32_t c);

  private:
    BMFont() = default;
    bool init(std::string path, BMFontData data, std::vector<std::string> pageFiles);
    template <class T, class... A>
    friend T* createAutoreleased(A&&...);

    std::string path_;
    BMFontData data_;
    std::vector<std::string> pageFiles_;  // indexed by page id
    std::vector<RefPtr<Texture>> pages_;  // decoded pages, by page id
    std::vector<bool> pageFailed_;
    std::set<char32_t> reported_;
};

}  // namespace engine
