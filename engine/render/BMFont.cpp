/*
 * Parses .fnt text into metrics and glyph tables, then builds fonts whose page textures are
 * fetched on demand. BMFont::load() looks in the cache by full path, and otherwise parses the
 * file, locates each page file and caches the font only when all of that worked, so a failed load
 * is tried again on the next call. After that glyphOrReplacement() supplies the metrics and page()
 * the texture.
 */
#include "engine/render/BMFont.h"

#include <charconv>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// The key=value pairs of one line, as views into it (a font has thousands of
// lines: no allocation per field).
struct Fields {
    // These views point into the font text, which has to outlive them. One Fields object serves
    // all lines, so the vector's storage is reused.
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    // With a repeated key the first pair wins. The returned pointer holds only until readFields()
    // clears the pairs for the next line.
    const std::string_view* find(std::string_view key) const {
        for (const auto& [k, v] : pairs)
            if (k == key) return &v;
        return nullptr;
    }
};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Splits `key=value key="quoted value"` pairs after the line's tag.
bool readFields(std::string_view line, std::string_view& tag, Fields& fields) {
    // For `page id=0 file="a b.png"` the tag is page and the pairs are id with 0 and file with a
    // b.png, quotes removed. A blank line gives an empty tag, no pairs and true.
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < line.size() && isSpace(line[i])) ++i;
    };
    skipSpace();
    size_t start = i;
    while (i < line.size() && !isSpace(line[i])) ++i;
    tag = line.substr(start, i - start);
    fields.pairs.clear();
    for (;;) {
        skipSpace();
        if (i >= line.size()) return true;
        start = i;
        while (i < line.size() && line[i] != '=' && !isSpace(line[i])) ++i;
        // A word without '=' fails the line, and so does a space before the '='.
        if (i >= line.size() || line[i] != '=') return false;
        std::string_view key = line.substr(start, i - start);
        ++i;
        std::string_view value;
        if (i < line.size() && line[i] == '"') {
            auto close = line.find('"', i + 1);
            // There is no escape for a quote inside a value: the next quote ends it, and a missing
            // one fails the line.
            if (close == std::string_view::npos) return false;
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            start = i;
            while (i < line.size() && !isSpace(line[i])) ++i;
            value = line.substr(start, i - start);
        }
        fields.pairs.emplace_back(key, value);
    }
}

bool number(const Fields& fields, const char* key, long& out) {
    const std::string_view* s = fields.find(key);
    if (!s) return false;
    // from_chars takes a range, which suits views without a terminator. The whole value must be
    // consumed, so "12px", "1.5" and an empty value are refused.
    auto [end, ec] = std::from_chars(s->data(), s->data() + s->size(), out);
    return ec == std::errc() && end == s->data() + s->size();
}

// Reads all listed numeric keys; false names the first one missing or bad.
bool numbers(const Fields& fields, std::initializer_list<std::pair<const char*, long*>> wanted,
             std::string& bad) {
    // Keys before the bad one have already been stored, so the outputs are complete only when the
    // result is true.
    for (auto [key, out] : wanted) {
        if (!number(fields, key, *out)) {
            bad = key;
            return false;
        }
    }
    return true;
}

std::map<std::string, RefPtr<BMFont>>& fontCache() {
    static std::map<std::string, RefPtr<BMFont>> cache;
    return cache;
}

}  // namespace

std::optional<BMFontData> parseBMFont(std::string_view text, std::string& error) {
    BMFontData data;
    bool haveCommon = false;
    long pageCount = 0;
    int lineNo = 0;
    Fields f;
    for (size_t at = 0; at < text.size();) {
        size_t eol = text.find('\n', at);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(at, eol - at);
        // For a last line without a newline this becomes text.size() + 1, which ends the loop.
        at = eol + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string_view tag;
        std::string bad;
        if (!readFields(line, tag, f)) {
            error = "line " + std::to_string(lineNo) + " is not key=value pairs";
            return std::nullopt;
        }
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNo);
            error.append(" (").append(tag).append("): ").append(what);
            return std::nullopt;
        };
        if (tag == "common") {
            long lineHeight = 0, base = 0;
            if (!numbers(f, {{"lineHeight", &lineHeight}, {"base", &base}, {"pages", &pageCount}},
                         bad)) {
                return fail("bad or missing " + bad);
            }
            // The upper bound also limits the page check below and the per-page vectors of the
            // font.
            if (lineHeight <= 0 || pageCount <= 0 || pageCount > 256) {
                return fail("lineHeight must be > 0 and pages 1..256");
            }
            data.lineHeight = static_cast<float>(lineHeight);
            data.base = static_cast<float>(base);
            haveCommon = true;
        } else if (tag == "page") {
            long id = 0;
            const std::string_view* file = f.find("file");
            if (!number(f, "id", id) || !file || file->empty()) {
                return fail("needs id and file");
            }
            // A repeated id replaces the earlier file name. Ids outside 0 to pages - 1 are stored
            // but not read by load().
            data.pageFiles[static_cast<int>(id)] = std::string(*file);
        } else if (tag == "char") {
            // Only page needs a starting value: it is optional and stays 0 when absent, while the
            // others are all written before they are used.
            long id, x, y, w, h, xo, yo, adv, page = 0;
            if (!numbers(f,
                         {{"id", &id},
                          {"x", &x},
                          {"y", &y},
                          {"width", &w},
                          {"height", &h},
                          {"xoffset", &xo},
                          {"yoffset", &yo},
                          {"xadvance", &adv}},
                         bad)) {
                return fail("bad or missing " + bad);
            }
            if (f.find("page") && !number(f, "page", page)) return fail("bad page");
            // 0x10FFFF is the last Unicode code point. Zero sizes pass, as a glyph such as a space
            // may have no picture, and offsets may be negative.
            if (id < 0 || id > 0x10FFFF || w < 0 || h < 0) return fail("value out of range");
            BMGlyph g;
            g.rect = Rect(x, y, w, h);
            g.xOffset = static_cast<float>(xo);
            g.yOffset = static_cast<float>(yo);
            g.xAdvance = static_cast<float>(adv);
            g.page = static_cast<int>(page);
            // The end hint makes insertion cheap when ids come in ascending order. Other orders
            // still land correctly, and a repeated id replaces the earlier glyph.
            data.glyphs.insert_or_assign(data.glyphs.end(), static_cast<char32_t>(id), g);
        } else if (tag == "kerning") {
            long first, second, amount;
            if (!numbers(f, {{"first", &first}, {"second", &second}, {"amount", &amount}}, bad)) {
                return fail("bad or missing " + bad);
            }
            // The pair is ordered, so A before V and V before A are separate entries.
            data.kernings[{static_cast<char32_t>(first), static_cast<char32_t>(second)}] =
                static_cast<float>(amount);
        }
    }
    if (!haveCommon) {
        error = "no common line";
        return std::nullopt;
    }
    data.pageCount = static_cast<int>(pageCount);
    // Checked after the loop because page lines may stand anywhere in the file. With pages=2 and
    // only id 0 listed, the error names page 1; load() relies on this when it calls at(id).
    for (long id = 0; id < pageCount; ++id) {
        if (!data.pageFiles.count(static_cast<int>(id))) {
            error = "page " + std::to_string(id) + " is not listed";
            return std::nullopt;
        }
    }
    for (const auto& [c, g] : data.glyphs) {
        if (g.page < 0 || g.page >= pageCount) {
            error = "glyph " + std::to_string(static_cast<unsigned>(c)) + " is on a missing page";
            return std::nullopt;
        }
    }
    return data;
}

BMFont* BMFont::load(const std::string& fntFile) {
    FileUtils& files = FileUtils::getInstance();
    // The full path is the cache key, so different names for one file share one font.
    const std::string path = files.fullPathForFilename(fntFile);
    if (path.empty()) {
        log("BMFont: font not found: %s", fntFile.c_str());
        return nullptr;
    }
    auto& cache = fontCache();
    if (auto it = cache.find(path); it != cache.end()) return it->second.get();
    auto text = files.getContents(path);
    if (!text) return nullptr;  // FileUtils logged the read error
    std::string error;
    auto data = parseBMFont(*text, error);
    if (!data) {
        log("BMFont: malformed font %s: %s", fntFile.c_str(), error.c_str());
        return nullptr;
    }
    // "fonts/a.fnt" gives "fonts/". Without a slash, npos + 1 wraps to 0 and the directory is
    // empty.
    const std::string dir = path.substr(0, path.find_last_of('/') + 1);
    std::vector<std::string> pageFiles;
    for (int id = 0; id < data->pageCount; ++id) {
        const std::string& file = data->pageFiles.at(id);
        const std::string beside = dir + file;
        const std::string name = files.isFileExist(beside) ? beside : file;
        // Only the file's presence is checked here; a picture that cannot be decoded shows up
        // later, in page().
        if (files.fullPathForFilename(name).empty()) {
            log("BMFont: page %d of %s not found: %s", id, fntFile.c_str(), file.c_str());
            return nullptr;
        }
        pageFiles.push_back(name);
    }
    BMFont* font = createAutoreleased<BMFont>(path, std::move(*data), std::move(pageFiles));
    if (font) cache[path] = font;
    return font;
}

void BMFont::purgeCache() {
    // Drops the cache's references only: a font retained elsewhere lives on, and the next load()
    // of its path builds a second object.
    fontCache().clear();
}

bool BMFont::init(std::string path, BMFontData data, std::vector<std::string> pageFiles) {
    path_ = std::move(path);
    data_ = std::move(data);
    pageFiles_ = std::move(pageFiles);
    // The three vectors get the same length, so one range check in page() covers them all.
    pages_.resize(pageFiles_.size());
    pageFailed_.assign(pageFiles_.size(), false);
    return true;
}

// The pointer leads into this font's own map, which is not changed after init(), so it stays valid
// as long as the font does.
const BMGlyph* BMFont::glyph(char32_t c) const {
    auto it = data_.glyphs.find(c);
    return it == data_.glyphs.end() ? nullptr : &it->second;
}

float BMFont::kerning(char32_t first, char32_t second) const {
    auto it = data_.kernings.find({first, second});
    return it == data_.kernings.end() ? 0.f : it->second;
}

Texture* BMFont::page(int id) {
    // A page that failed once is answered with null straight away, which avoids decoding and
    // logging again on each call.
    if (id < 0 || id >= static_cast<int>(pageFiles_.size()) || pageFailed_[id]) return nullptr;
    if (!pages_[id]) {
        Texture* texture = TextureCache::getInstance().addImage(pageFiles_[id]);
        if (!texture) {  // the texture cache logged why
            pageFailed_[id] = true;
            return nullptr;
        }
        pages_[id] = texture;
    }
    return pages_[id].get();
}

const BMGlyph* BMFont::glyphOrReplacement(char32_t c, char32_t& drawn) {
    if (const BMGlyph* g = glyph(c)) {
        drawn = c;
        return g;
    }
    // The gap is reported even when a replacement mark is found. If a font has only "?", a missing
    // U+4E00 is logged, drawn becomes "?" and that glyph is returned; with neither mark, drawn is
    // left untouched.
    reportMissingGlyph(c);
    for (char32_t mark : {U'\uFFFD', U'?'}) {
        if (const BMGlyph* g = glyph(mark)) {
            drawn = mark;
            return g;
        }
    }
    return nullptr;
}

void BMFont::reportMissingGlyph(char32_t c) {
    // insert() reports true only for a new element, so the set limits logging to one line per
    // character for each font object.
    if (reported_.insert(c).second) {
        log("BMFont: %s has no glyph for U+%04X", path_.c_str(), static_cast<unsigned>(c));
    }
}

}  // namespace engine
