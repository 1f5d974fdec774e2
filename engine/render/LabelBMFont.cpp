#include "engine/render/LabelBMFont.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/PhraseBreaks.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

std::vector<char32_t> decodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char b = s[i];
        // The high bits of the lead byte give the sequence length; 0 marks a byte that cannot
        // start one, such as a stray continuation byte.
        const int length = b < 0x80           ? 1
                           : (b >> 5) == 0x6  ? 2
                           : (b >> 4) == 0xE  ? 3
                           : (b >> 3) == 0x1E ? 4
                                              : 0;
        if (length == 0 || i + length > n) {
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte. For C3 A9 the mask is 0x1F, leaving 3; the loop
        // then makes (3 << 6) | 0x29 = 0xE9, "é".
        char32_t c = length == 1 ? b : b & (0xFF >> (length + 1));
        bool ok = true;
        for (int k = 1; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (s[i + k] & 0x3F);
        }
        // After a bad sequence just one byte is skipped, so a valid character that begins inside
        // the supposed sequence is still found.
        i += ok ? length : 1;
        if (ok) out.push_back(c);
    }
    return out;
}

std::string encodeUtf8(const std::vector<char32_t>& chars) {
    std::string out;
    for (char32_t c : chars) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // U+3042 becomes E3 81 82: the top 4 bits, then two groups of 6.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

namespace {

float contentScale() {
    float s = Director::getInstance().getContentScaleFactor();
    // The layout divides by this value, so zero or less falls back to 1.
    return s > 0.f ? s : 1.f;
}

void trimTrailingSpaces(std::vector<char32_t>& chars) {
    while (!chars.empty() && chars.back() == U' ') chars.pop_back();
}

}  // namespace

LabelBMFont::LabelBMFont() {
    setAnchorPoint({0.5f, 0.5f});
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextAlignment alignment, Vec2 imageOffset) {
    auto* label = new LabelBMFont();
    if (!label->initWithString(text, fntFile, width, alignment, imageOffset)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile, float width,
                                 TextAlignment alignment, Vec2 imageOffset) {
    if (!Node::init()) return false;
    // The font comes before updateLabel(), which looks up glyphs in it. The fields are set
    // directly, not through the setters, so that init lays out once.
    font_ = BMFont::load(fntFile);
    if (!font_) return false;
    text_ = text;
    width_ = width;
    alignment_ = alignment;
    imageOffset_ = imageOffset;
    updateLabel();
    return true;
}

void LabelBMFont::setString(const std::string& text) {
    text_ = text;
    updateLabel();
}

bool LabelBMFont::setFntFile(const std::string& fntFile) {
    BMFont* font = BMFont::load(fntFile);
    if (!font) return false;
    font_ = font;
    updateLabel();
    return true;
}

void LabelBMFont::setWidth(float width) {
    width_ = width;
    updateLabel();
}

void LabelBMFont::setAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    updateLabel();
}

void LabelBMFont::setLineBreakWithoutSpace(bool on) {
    breakAnywhere_ = on;
    updateLabel();
}

namespace {

// Characters set without spaces between them (CJK, kana, Hangul, full-width
// forms): a line may break before or after any of them.
bool isWide(char32_t c) {
    // The second range also holds marks such as "。" (U+3002), which is why canBreakBefore() asks
    // the line-breaking rule before this test.
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) ||
           (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x20000;
}

// The Japanese line-breaking rule: closing marks and small kana never start
// a line, opening brackets never end one.
bool neverStartsALine(char32_t c) {
    static const std::u32string marks =
        U"、。，．・：；？！゛゜ヽヾゝゞ々〻ー〜…‥）］｝〕〉》」』】〙〗〟’”｠»"
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
        U"ｧｨｩｪｫｯｬｭｮｰ､｡･｣),.!?:;%]}";
    return marks.find(c) != std::u32string::npos;
}

bool neverEndsALine(char32_t c) {
    static const std::u32string marks = U"（［｛〔〈《「『【〘〖〝‘“｟«｢([{";
    return marks.find(c) != std::u32string::npos;
}

}  // namespace

bool LabelBMFont::canBreakBefore(const std::vector<char32_t>& p, const std::vector<bool>& inner,
                                 size_t k) const {
    const char32_t before = p[k - 1], after = p[k];
    if (before == U' ' || after == U' ') return true;
    if (inner[k] || neverStartsALine(after) || neverEndsALine(before)) return false;
    return breakAnywhere_ || isWide(before) || isWide(after);
}

// Glyphs are dereferenced unchecked here and in wrapParagraph(): updateLabel() passes on
// characters that have a glyph or were replaced by one that has.
float LabelBMFont::advanceOf(const std::vector<char32_t>& chars) const {
    float width = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (i > 0) width += font_->kerning(chars[i - 1], chars[i]);
        width += font_->glyph(chars[i])->xAdvance;
    }
    return width;
}

// Greedy wrapping of one paragraph in font pixels: each line takes as much
// as fits and ends at the last place the text may break; without one, it
// breaks where it overflows. Inside a phrase of a shipped text it breaks
// only when the phrase is longer than the line. Spaces at a wrap are dropped.
void LabelBMFont::wrapParagraph(const std::vector<char32_t>& p, std::vector<Line>& out) const {
    const float limit = width_ * contentScale();
    std::vector<bool> inner(p.size(), false);
    const PhraseBreaks* phrases = PhraseBreaks::installed();
    if (phrases && limit > 0 && std::any_of(p.begin(), p.end(), isWide))
        phrases->markInner(p, inner);
    size_t start = 0;
    for (bool wrapped = false;; wrapped = true) {
        while (wrapped && start < p.size() && p[start] == U' ') ++start;
        size_t end = start;
        float pen = 0;
        for (; end < p.size(); ++end) {
            float next = pen + font_->glyph(p[end])->xAdvance;
            if (end > start) next += font_->kerning(p[end - 1], p[end]);
            if (limit > 0 && end > start && p[end] != U' ' && next > limit) break;
            pen = next;
        }
        size_t cut = end;
        if (end < p.size()) {
            while (cut > start + 1 && !canBreakBefore(p, inner, cut)) --cut;
            if (cut == start + 1 && !canBreakBefore(p, inner, cut)) cut = end;
        }
        Line line{{p.begin() + start, p.begin() + cut}, 0};
        trimTrailingSpaces(line.chars);
        line.width = advanceOf(line.chars);
        out.push_back(std::move(line));
        if (cut >= p.size()) return;
        start = cut;
    }
}

std::vector<LabelBMFont::Line> LabelBMFont::wrap(const std::vector<char32_t>& text) const {
    std::vector<Line> lines;
    std::vector<char32_t> paragraph;
    for (char32_t c : text) {
        if (c == U'\n') {
            wrapParagraph(paragraph, lines);
            paragraph.clear();
        } else {
            paragraph.push_back(c);
        }
    }
    // The text after the last newline is a paragraph too, even when empty: "a\n" gives two lines,
    // and a blank line keeps its height.
    wrapParagraph(paragraph, lines);
    return lines;
}

void LabelBMFont::updateLabel() {
    // Cleared before the early return for empty text, or the old glyphs would go on being drawn.
    quads_.clear();
    std::vector<char32_t> text;
    for (char32_t c : decodeUtf8(text_)) {
        char32_t drawn = c;
        // Newlines skip the glyph lookup because they steer wrapping and are not drawn. Dropping
        // "\r" makes "\r\n" count as one line break.
        if (c == U'\n' || (c != U'\r' && font_->glyphOrReplacement(c, drawn))) {
            text.push_back(drawn);
        }
    }
    lines_.clear();
    if (text.empty()) {
        setContentSize({width_ > 0 ? width_ : 0.f, 0.f});
        return;
    }
    const std::vector<Line> lines = wrap(text);
    for (const Line& line : lines) lines_.push_back(encodeUtf8(line.chars));
    const float scale = contentScale();
    const float lineHeight = font_->getLineHeight();
    float widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    const float boxWidth = width_ > 0 ? width_ * scale : widest;
    const float height = lineHeight * static_cast<float>(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        // In a box of 200 pixels, a line of 120 starts at 0, 40 or 80 for left, centre or right.
        float pen = alignment_ == TextAlignment::Left     ? 0.f
                    : alignment_ == TextAlignment::Center ? (boxWidth - line.width) / 2
                                                          : boxWidth - line.width;
        // Node space has y growing upwards, so the first line has the highest top: three lines of
        // height 20 have tops at 60, 40 and 20.
        const float top = height - lineHeight * static_cast<float>(i);
        for (size_t k = 0; k < line.chars.size(); ++k) {
            if (k > 0) pen += font_->kerning(line.chars[k - 1], line.chars[k]);
            const BMGlyph& g = *font_->glyph(line.chars[k]);
            // A glyph without a picture, typically the space, adds no quad but still moves the
            // pen.
            if (g.rect.size.width > 0 && g.rect.size.height > 0) {
                const float x = pen + g.xOffset;
                // yOffset runs down from the line's top to the glyph's top; subtracting the height
                // as well gives the lower edge. Top 60, offset 4 and height 12 give 44.
                const float y = top - g.yOffset - g.rect.size.height;
                // imageOffset_ is in points already, so it is added after the division. It moves
                // the quads but not the content size.
                quads_.push_back({g.rect,
                                  Rect(x / scale + imageOffset_.x, y / scale + imageOffset_.y,
                                       g.rect.size.width / scale, g.rect.size.height / scale),
                                  g.page});
            }
            pen += g.xAdvance;
        }
    }
    setContentSize({boxWidth / scale, height / scale});
}

Rect LabelBMFont::getInkBounds() const {
    if (quads_.empty()) return {};
    // Starting from the first quad, not from zero, keeps the origin out of the box when no glyph
    // touches it.
    float minX = quads_[0].local.minX(), minY = quads_[0].local.minY();
    float maxX = quads_[0].local.maxX(), maxY = quads_[0].local.maxY();
    for (const Quad& q : quads_) {
        minX = std::min(minX, q.local.minX()), minY = std::min(minY, q.local.minY());
        maxX = std::max(maxX, q.local.maxX()), maxY = std::max(maxY, q.local.maxY());
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void LabelBMFont::draw(Renderer& renderer, const DrawState& state) {
    const Color4B modulate{state.color.r, state.color.g, state.color.b, state.opacity};
    for (const Quad& q : quads_) {
        const Texture* page = font_->page(q.page);
        if (!page) continue;
        const Rect& r = q.local;
        // Each corner is transformed separately, so a rotated or skewed label keeps its shape. The
        // order goes round the quad from (minX, minY).
        Vec2 corners[4] = {
            state.world.apply({r.minX(), r.minY()}), state.world.apply({r.maxX(), r.minY()}),
            state.world.apply({r.maxX(), r.maxY()}), state.world.apply({r.minX(), r.maxY()})};
        renderer.drawTexture(*page, q.source, corners, modulate, BlendMode::Normal);
    }
}

}  // namespace engine
