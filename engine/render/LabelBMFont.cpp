#include "engine/render/LabelBMFont.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

std::vector<char32_t> decodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char b = s[i];
        const int length = b < 0x80           ? 1
                           : (b >> 5) == 0x6  ? 2
                           : (b >> 4) == 0xE  ? 3
                           : (b >> 3) == 0x1E ? 4
                                              : 0;
        if (length == 0 || i + length > n) {
            ++i;
            continue;
        }
        char32_t c = length == 1 ? b : b & (0xFF >> (length + 1));
        bool ok = true;
        for (int k = 1; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (s[i + k] & 0x3F);
        }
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

float LabelBMFont::advanceOf(const std::vector<char32_t>& chars) const {
    float width = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (i > 0) width += font_->kerning(chars[i - 1], chars[i]);
        width += font_->glyph(chars[i])->xAdvance;
    }
    return width;
}

// Greedy wrapping in font pixels; `text` holds only characters with glyphs.
std::vector<LabelBMFont::Line> LabelBMFont::wrap(const std::vector<char32_t>& text) const {
    const float limit = width_ * contentScale();
    std::vector<Line> lines(1);
    bool wrapped = false;  // the current line continues the one above
    auto finishLine = [&](std::vector<char32_t> carry, bool byWrap) {
        trimTrailingSpaces(lines.back().chars);
        lines.back().width = advanceOf(lines.back().chars);
        lines.push_back({std::move(carry), 0});
        wrapped = byWrap;
    };
    for (char32_t c : text) {
        if (c == U'\n') {
            finishLine({}, false);
            continue;
        }
        std::vector<char32_t>& cur = lines.back().chars;
        if (limit > 0 && !cur.empty()) {
            std::vector<char32_t> candidate = cur;
            candidate.push_back(c);
            if (advanceOf(candidate) > limit) {
                if (c == U' ') {  // the space ends the line and is dropped
                    finishLine({}, true);
                    continue;
                }
                auto space = std::find(cur.rbegin(), cur.rend(), U' ');
                std::vector<char32_t> carry;
                if (!breakAnywhere_ && space != cur.rend()) {
                    carry.assign(space.base(), cur.end());
                    cur.erase(space.base(), cur.end());
                }
                finishLine(std::move(carry), true);
                // A carried word that still overflows breaks between characters.
                std::vector<char32_t>& next = lines.back().chars;
                candidate = next;
                candidate.push_back(c);
                if (!next.empty() && advanceOf(candidate) > limit) finishLine({}, true);
            }
        }
        if (c == U' ' && wrapped && lines.back().chars.empty()) {
            continue;  // no leading space on a wrapped line
        }
        lines.back().chars.push_back(c);
    }
    trimTrailingSpaces(lines.back().chars);
    lines.back().width = advanceOf(lines.back().chars);
    return lines;
}

void LabelBMFont::updateLabel() {
    quads_.clear();
    std::vector<char32_t> text;
    for (char32_t c : decodeUtf8(text_)) {
        char32_t drawn = c;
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
        float pen = alignment_ == TextAlignment::Left     ? 0.f
                    : alignment_ == TextAlignment::Center ? (boxWidth - line.width) / 2
                                                          : boxWidth - line.width;
        const float top = height - lineHeight * static_cast<float>(i);
        for (size_t k = 0; k < line.chars.size(); ++k) {
            if (k > 0) pen += font_->kerning(line.chars[k - 1], line.chars[k]);
            const BMGlyph& g = *font_->glyph(line.chars[k]);
            if (g.rect.size.width > 0 && g.rect.size.height > 0) {
                const float x = pen + g.xOffset;
                const float y = top - g.yOffset - g.rect.size.height;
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

void LabelBMFont::draw(Renderer& renderer, const DrawState& state) {
    const Color4B modulate{state.color.r, state.color.g, state.color.b, state.opacity};
    for (const Quad& q : quads_) {
        const Texture* page = font_->page(q.page);
        if (!page) continue;
        const Rect& r = q.local;
        Vec2 corners[4] = {
            state.world.apply({r.minX(), r.minY()}), state.world.apply({r.maxX(), r.minY()}),
            state.world.apply({r.maxX(), r.maxY()}), state.world.apply({r.minX(), r.maxY()})};
        renderer.drawTexture(*page, q.source, corners, modulate, BlendMode::Normal);
    }
}

}  // namespace engine
