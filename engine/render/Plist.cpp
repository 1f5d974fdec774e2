/*
 * Reads an XML property list into nested PlistValue objects and parses the number strings used for
 * geometry. One cursor, pos_, moves forward through the text: document() checks the <plist>
 * wrapper, element() picks a reader by tag name, and dict() and array() call element() again for
 * their contents. Failure travels up as an empty optional and ends the parse, so no partial tree
 * is returned. The helpers expect the cursor at a definite spot, so the calls that skip whitespace
 * and comments between tags must stay where they are.
 */
#include "engine/render/Plist.h"

#include <cctype>
#include <cstdlib>

namespace engine {

// The result points into this value's own dict, so it is valid just as long as that entry exists.
const PlistValue* PlistValue::find(const std::string& key) const {
    const PlistDict* dict = asDict();
    if (!dict) return nullptr;
    auto it = dict->find(key);
    return it == dict->end() ? nullptr : &it->second;
}

namespace {

// A recursive-descent reader over the XML text; every method returns false
// (or nullopt) on malformed input and the whole parse fails.
class Reader {
  public:
    // Keeps a view, not a copy: the text must outlive the reader.
    explicit Reader(std::string_view text) : s_(text) {}

    std::optional<PlistValue> document() {
        skipMisc();
        std::string name;
        bool selfClosing = false;
        if (!openTag(name, selfClosing) || name != "plist" || selfClosing) return std::nullopt;
        skipMisc();
        auto value = element();
        if (!value) return std::nullopt;
        skipMisc();
        if (!closeTag("plist")) return std::nullopt;
        skipMisc();
        // Anything but whitespace, comments and similar markup after </plist> makes the document
        // malformed.
        if (pos_ != s_.size()) return std::nullopt;
        return value;
    }

  private:
    void skipSpace() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    // substr() shortens at the end of the text, so a prefix cut off there simply does not match.
    // It throws if pos_ is past the end, so pos_ must never exceed s_.size().
    bool startsWith(std::string_view p) const { return s_.substr(pos_, p.size()) == p; }
    bool skipPast(std::string_view end) {
        auto at = s_.find(end, pos_);
        if (at == std::string_view::npos) return false;
        pos_ = at + end.size();
        return true;
    }
    // Whitespace, comments, <?...?> and <!DOCTYPE ...>.
    void skipMisc() {
        for (;;) {
            skipSpace();
            // Comments are tested before the general "<!" case, because a comment may contain ">":
            // "<!-- a > b -->" would otherwise end too early.
            if (startsWith("<!--")) {
                // When unterminated, the cursor stays on the "<!--"; the caller then finds no
                // valid tag there and fails.
                if (!skipPast("-->")) return;
            } else if (startsWith("<?")) {
                if (!skipPast("?>")) return;
            } else if (startsWith("<!")) {
                if (!skipPast(">")) return;
            } else {
                return;
            }
        }
    }
    bool openTag(std::string& name, bool& selfClosing) {
        if (!startsWith("<") || startsWith("</")) return false;
        ++pos_;
        size_t start = pos_;
        while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])))) ++pos_;
        name = std::string(s_.substr(start, pos_ - start));
        if (name.empty()) return false;
        auto end = s_.find('>', pos_);  // attributes (version="1.0") are ignored
        if (end == std::string_view::npos) return false;
        // For "<dict/>" the character before ">" is the slash, while for "<dict>" the ">" follows
        // the name directly and end equals pos_.
        selfClosing = end > pos_ && s_[end - 1] == '/';
        pos_ = end + 1;
        return true;
    }
    bool closeTag(std::string_view name) {
        skipSpace();
        if (!startsWith("</")) return false;
        pos_ += 2;
        if (!startsWith(name)) return false;
        pos_ += name.size();
        skipSpace();
        // Requiring ">" after the name rejects a longer name with the same beginning: "</dicts>"
        // does not close "dict".
        if (!startsWith(">")) return false;
        ++pos_;
        return true;
    }
    // Reads character data up to the next "<", which must begin the closing tag; a nested element
    // therefore fails in closeTag(). Whitespace inside the text is kept.
    std::optional<std::string> text(std::string_view name) {
        auto end = s_.find('<', pos_);
        if (end == std::string_view::npos) return std::nullopt;
        auto decoded = unescape(s_.substr(pos_, end - pos_));
        pos_ = end;
        if (!decoded || !closeTag(name)) return std::nullopt;
        return decoded;
    }
    // Decodes in a single pass, so produced characters are not examined again: "&amp;lt;" yields
    // "&lt;", not "<". An "&" that starts none of the listed entities, numeric ones like "&#65;"
    // included, fails the parse.
    static std::optional<std::string> unescape(std::string_view raw) {
        static const std::pair<std::string_view, char> kEntities[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        std::string out;
        for (size_t i = 0; i < raw.size();) {
            if (raw[i] != '&') {
                out += raw[i++];
                continue;
            }
            bool known = false;
            for (auto [entity, c] : kEntities) {
                if (raw.substr(i, entity.size()) == entity) {
                    out += c;
                    i += entity.size();
                    known = true;
                    break;
                }
            }
            if (!known) return std::nullopt;
        }
        return out;
    }
    std::optional<PlistValue> number(std::string_view name) {
        auto t = text(name);
        if (!t) return std::nullopt;
        const char* begin = t->c_str();
        char* end = nullptr;
        double v = std::strtod(begin, &end);
        while (*end && std::isspace(static_cast<unsigned char>(*end))) ++end;
        if (end == begin || *end) return std::nullopt;
        return PlistValue{v};
    }
    std::optional<PlistValue> element() {
        // Counts open elements: 64 nested levels are accepted, the 65th fails. Failing returns may
        // skip the decrement below, since the whole parse ends with them.
        if (++depth_ > kMaxDepth) return std::nullopt;
        std::string name;
        bool selfClosing = false;
        if (!openTag(name, selfClosing)) return std::nullopt;
        std::optional<PlistValue> result;
        // Accepts both <true/> and <true></true>.
        if (name == "true" || name == "false") {
            if (selfClosing || closeTag(name)) result = PlistValue{name == "true"};
        } else if (selfClosing) {
            // Self-closing strings, dicts and arrays are empty values. Another name, such as
            // <integer/>, leaves result unset and so fails.
            if (name == "string") result = PlistValue{std::string()};
            if (name == "dict") result = PlistValue{PlistDict()};
            if (name == "array") result = PlistValue{PlistArray()};
        } else if (name == "string") {
            if (auto t = text(name)) result = PlistValue{std::move(*t)};
        } else if (name == "integer" || name == "real") {
            // Both tags end up as double, so a caller cannot tell an integer from a real.
            result = number(name);
        } else if (name == "dict") {
            result = dict();
        } else if (name == "array") {
            result = array();
        }
        --depth_;
        return result;
    }
    std::optional<PlistValue> dict() {
        PlistDict d;
        for (;;) {
            skipMisc();
            // Any closing tag ends the loop, but closeTag() accepts just </dict>, so crossed tags
            // fail.
            if (startsWith("</"))
                return closeTag("dict") ? std::optional(PlistValue{std::move(d)}) : std::nullopt;
            std::string name;
            bool selfClosing = false;
            if (!openTag(name, selfClosing) || name != "key" || selfClosing) return std::nullopt;
            auto key = text("key");
            if (!key) return std::nullopt;
            skipMisc();
            // A key directly followed by </dict> fails here, since element() needs an opening tag.
            auto value = element();
            if (!value) return std::nullopt;
            // With a duplicate key the later value replaces the earlier one.
            d[*key] = std::move(*value);
        }
    }
    std::optional<PlistValue> array() {
        PlistArray a;
        for (;;) {
            skipMisc();
            if (startsWith("</"))
                return closeTag("array") ? std::optional(PlistValue{std::move(a)}) : std::nullopt;
            auto value = element();
            if (!value) return std::nullopt;
            a.push_back(std::move(*value));
        }
    }

    static constexpr int kMaxDepth = 64;  // bounds the recursion on hostile input
    std::string_view s_;
    size_t pos_ = 0;
    int depth_ = 0;
};

}  // namespace

std::optional<PlistValue> parsePlist(std::string_view xml) {
    return Reader(xml).document();
}

std::optional<std::vector<float>> parseNumberList(std::string_view text, std::size_t count) {
    std::vector<float> numbers;
    // strtof() needs a terminating NUL, which a string_view does not guarantee, hence the copy.
    std::string buffer(text);
    const char* p = buffer.c_str();
    while (*p) {
        // Braces and commas count as plain separators, so nesting is not checked: "{{1,2},{3,4}}"
        // and "1 2 3 4" both give 1, 2, 3, 4.
        if (*p == '{' || *p == '}' || *p == ',' || std::isspace(static_cast<unsigned char>(*p))) {
            ++p;
            continue;
        }
        char* end = nullptr;
        float v = std::strtof(p, &end);
        // No progress means the text here is not a number; without this return the loop would
        // never end.
        if (end == p) return std::nullopt;
        numbers.push_back(v);
        p = end;
    }
    if (numbers.size() != count) return std::nullopt;
    return numbers;
}

}  // namespace engine
