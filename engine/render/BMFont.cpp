#include "engine/render/BMFont.h"

#include <cctype>
#include <charconv>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

using Fields = std::map<std::string, std::string>;

// Splits `key=value key="quoted value"` pairs after the line's tag.
bool readFields(std::string_view line, std::string& tag, Fields& fields) {
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    };
    skipSpace();
    size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    tag = std::string(line.substr(start, i - start));
    for (;;) {
        skipSpace();
        if (i >= line.size()) return true;
        start = i;
        while (i < line.size() && line[i] != '=' &&
               !std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i >= line.size() || line[i] != '=') return false;
        std::string key(line.substr(start, i - start));
        ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            auto close = line.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            value = std::string(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            start = i;
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
            value = std::string(line.substr(start, i - start));
        }
        fields[key] = value;
    }
}

bool number(const Fields& fields, const char* key, long& out) {
    auto it = fields.find(key);
    if (it == fields.end()) return false;
    const std::string& s = it->second;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Reads all listed numeric keys; false names the first one missing or bad.
bool numbers(const Fields& fields, std::initializer_list<std::pair<const char*, long*>> wanted,
             std::string& bad) {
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
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string tag, bad;
        Fields f;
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
            if (lineHeight <= 0 || pageCount <= 0 || pageCount > 256) {
                return fail("lineHeight must be > 0 and pages 1..256");
            }
            data.lineHeight = static_cast<float>(lineHeight);
            data.base = static_cast<float>(base);
            haveCommon = true;
        } else if (tag == "page") {
            long id = 0;
            auto file = f.find("file");
            if (!number(f, "id", id) || file == f.end() || file->second.empty()) {
                return fail("needs id and file");
            }
            data.pageFiles[static_cast<int>(id)] = file->second;
        } else if (tag == "char") {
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
            if (f.count("page") && !number(f, "page", page)) return fail("bad page");
            if (id < 0 || id > 0x10FFFF || w < 0 || h < 0) return fail("value out of range");
            BMGlyph g;
            g.rect = Rect(x, y, w, h);
            g.xOffset = static_cast<float>(xo);
            g.yOffset = static_cast<float>(yo);
            g.xAdvance = static_cast<float>(adv);
            g.page = static_cast<int>(page);
            data.glyphs[static_cast<char32_t>(id)] = g;
        } else if (tag == "kerning") {
            long first, second, amount;
            if (!numbers(f, {{"first", &first}, {"second", &second}, {"amount", &amount}}, bad)) {
                return fail("bad or missing " + bad);
            }
            data.kernings[{static_cast<char32_t>(first), static_cast<char32_t>(second)}] =
                static_cast<float>(amount);
        }
    }
    if (!haveCommon) {
        error = "no common line";
        return std::nullopt;
    }
    data.pageCount = static_cast<int>(pageCount);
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
    const std::string dir = path.substr(0, path.find_last_of('/') + 1);
    std::vector<RefPtr<Texture>> pages;
    for (int id = 0; id < data->pageCount; ++id) {
        const std::string& file = data->pageFiles.at(id);
        const std::string beside = dir + file;
        const std::string name = files.isFileExist(beside) ? beside : file;
        if (files.fullPathForFilename(name).empty()) {
            log("BMFont: page %d of %s not found: %s", id, fntFile.c_str(), file.c_str());
            return nullptr;
        }
        Texture* page = TextureCache::getInstance().addImage(name);
        if (!page) return nullptr;  // the texture cache logged why
        pages.emplace_back(page);
    }
    BMFont* font = createAutoreleased<BMFont>(path, std::move(*data), std::move(pages));
    if (font) cache[path] = font;
    return font;
}

void BMFont::purgeCache() {
    fontCache().clear();
}

bool BMFont::init(std::string path, BMFontData data, std::vector<RefPtr<Texture>> pages) {
    path_ = std::move(path);
    data_ = std::move(data);
    pages_ = std::move(pages);
    return true;
}

const BMGlyph* BMFont::glyph(char32_t c) const {
    auto it = data_.glyphs.find(c);
    return it == data_.glyphs.end() ? nullptr : &it->second;
}

float BMFont::kerning(char32_t first, char32_t second) const {
    auto it = data_.kernings.find({first, second});
    return it == data_.kernings.end() ? 0.f : it->second;
}

Texture* BMFont::page(int id) const {
    return id >= 0 && id < static_cast<int>(pages_.size()) ? pages_[id].get() : nullptr;
}

void BMFont::reportMissingGlyph(char32_t c) {
    if (reported_.insert(c).second) {
        log("BMFont: %s has no glyph for U+%04X", path_.c_str(), static_cast<unsigned>(c));
    }
}

}  // namespace engine
