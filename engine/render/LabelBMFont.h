// Text drawn with a bitmap font (AngelCode BMFont text format).
//
// The label lays out UTF-8 text: "\n" starts a new line; with a width limit
// (points, 0 = as wide as the longest line) each line ends at the last break
// that fits: a space, or a place beside a CJK character (kana, kanji,
// Hangul, full-width forms), so Japanese wraps without spaces. The Japanese
// rule holds at every break: closing punctuation and small kana ("。", "、",
// "」", "ッ", ...) never start a line, opening brackets never end one. A word
// wider than the limit breaks between characters. setLineBreakWithoutSpace
// (true) lets every pair of characters break, Latin too (still by the rule).
// Shipped texts break only between their phrases (PhraseBreaks.h). Lines are aligned
// left, centre or right within the content width: the limit when one is set, else the longest line.
// Content height is lines x line height. Font pixels become points through the director's content
// scale factor.
//
// Every layout runs through the virtual updateLabel(); a subclass overrides
// it to adjust itself after the text changed (call the base first, then read
// getContentSize()). It runs at the end of init and after every setter that
// changes the layout.
//
//     auto* l = LabelBMFont::create("Lv. 12", "LevelUp.fnt");
//     l->setString("Lv.13");
//
// imageOffset moves every glyph by that many points.
//
// create() returns null, with one log line, for a missing or malformed font
// or a missing page picture. A character the font lacks is drawn as the
// font's replacement mark (U+FFFD, else "?"; skipped when it has neither) and
// logged once per font, so a text never silently loses a character.
#pragma once

#include <string>
#include <vector>

#include "engine/render/BMFont.h"
#include "engine/scene/Node.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

class LabelBMFont : public Node {
  public:
    static LabelBMFont* create(const std::string& text, const std::string& fntFile,
                               float width = 0.f, TextAlignment alignment = TextAlignment::Left,
                               Vec2 imageOffset = {});
    bool initWithString(const std::string& text, const std::string& fntFile, float width = 0.f,
                        TextAlignment alignment = TextAlignment::Left, Vec2 imageOffset = {});

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Draws with another font from now on; false (logged, font unchanged)
    // when it cannot be loaded.
    bool setFntFile(const std::string& fntFile);
    const BMFont* getFont() const { return font_.get(); }
    void setWidth(float width);
    float getWidth() const { return width_; }
    void setAlignment(TextAlignment alignment);
    TextAlignment getAlignment() const { return alignment_; }
    void setLineBreakWithoutSpace(bool on);
    bool isLineBreakWithoutSpace() const { return breakAnywhere_; }
    // The lines of the last layout, as UTF-8 (none for empty text).
    const std::vector<std::string>& getLines() const { return lines_; }
    // Node-space box of every glyph drawn (an empty rect for no glyph).
    Rect getInkBounds() const;

    // Lays the text out and sets the content size. Overrides call this first.
    virtual void updateLabel();

    void draw(Renderer& renderer, const DrawState& state) override;

  protected:
    LabelBMFont();

  private:
    template <class T, class... A>
    friend T* createAutoreleased(A&&...);

    struct Quad {
        Rect source;  // page pixels
        Rect local;   // node-space points
        int page = 0;
    };
    struct Line {
        std::vector<char32_t> chars;
        float width = 0;  // font pixels
    };
    std::vector<Line> wrap(const std::vector<char32_t>& text) const;
    void wrapParagraph(const std::vector<char32_t>& paragraph, std::vector<Line>& out) const;
    bool canBreakBefore(const std::vector<char32_t>& paragraph, const std::vector<bool>& inner,
                        size_t k) const;
    float advanceOf(const std::vector<char32_t>& chars) const;

    RefPtr<BMFont> font_;
    std::string text_;
    float width_ = 0.f;
    TextAlignment alignment_ = TextAlignment::Left;
    Vec2 imageOffset_;
    bool breakAnywhere_ = false;
    std::vector<std::string> lines_;
    std::vector<Quad> quads_;
};

// Decodes UTF-8; malformed bytes are skipped.
std::vector<char32_t> decodeUtf8(const std::string& text);
std::string encodeUtf8(const std::vector<char32_t>& chars);

}  // namespace engine
