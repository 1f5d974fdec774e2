#include "FormDecoder.h"

namespace graz::server {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both digits must lie inside the text: "%4" fails here, while "%41" passes and
            // becomes "A".
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

bool isDocumentSpace(char c) {
    return c == '\t' || c == '\n' || c == '\r';
}

bool isPlainText(std::string_view text, bool document) {
    for (char c : text)
        if (isControl(static_cast<unsigned char>(c)) && !(document && isDocumentSpace(c)))
            return false;
    return true;
}

}  // namespace

std::optional<FormFields> decodeForm(std::string_view body,
                                     std::initializer_list<std::string_view> documentFields) {
    FormFields fields;
    while (!body.empty()) {
        size_t amp = body.find('&');
        std::string_view pair = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
        if (pair.empty()) continue;
        size_t eq = pair.find('=');
        auto key = unescape(pair.substr(0, eq));
        auto value =
            unescape(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
        if (!key || !value || !isPlainText(*key, false)) return std::nullopt;
        bool document = false;
        for (std::string_view name : documentFields) document = document || name == *key;
        if (!isPlainText(*value, document)) return std::nullopt;
        if (!fields.emplace(std::move(*key), std::move(*value)).second) return std::nullopt;
    }
    return fields;
}

std::string encodeFormValue(std::string_view value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that c >> 4 stays within kHex for bytes above 127.
    for (unsigned char c : value) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

}  // namespace graz::server
