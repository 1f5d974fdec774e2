#include "PackReaders.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace packtest {

std::string readFile(const std::string& path) {
    // Binary mode keeps bytes and line ends as they are, which the WAV and PNG offsets and the
    // byte comparison of generated files depend on.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

namespace {
// The body of the <dict> that follows `from`; `end` is set past its </dict>.
std::string dictAfter(const std::string& text, size_t from, size_t* end = nullptr) {
    size_t open = text.find("<dict>", from);
    if (open == std::string::npos) return "";
    // Counts nesting so that an inner </dict> does not end the body. If the dictionary is never
    // closed, the result is "" and the caller's end keeps its old value.
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text.compare(i, 6, "<dict>") == 0) ++depth;
        if (text.compare(i, 7, "</dict>") == 0 && --depth == 0) {
            if (end) *end = i + 7;
            return text.substr(open + 6, i - open - 6);
        }
    }
    return "";
}

// The value after `<key>key</key>`: the text of a <string> or <integer>, or
// "true" / "false" for the boolean tags.
std::string valueOf(const std::string& dict, const std::string& key) {
    size_t at = dict.find("<key>" + key + "</key>");
    if (at == std::string::npos) return "";
    // 11 is the length of <key> plus </key>, so the search starts right behind the key element:
    // for "frame" that is 5 + 11 = 16 characters on.
    size_t tag = dict.find('<', at + key.size() + 11);
    if (tag == std::string::npos) return "";
    if (dict.compare(tag, 7, "<true/>") == 0) return "true";
    if (dict.compare(tag, 8, "<false/>") == 0) return "false";
    size_t open = dict.find('>', tag), close = dict.find('<', open);
    return open == std::string::npos || close == std::string::npos
               ? ""
               : dict.substr(open + 1, close - open - 1);
}
}  // namespace

Plist readPlist(const std::string& path) {
    Plist p;
    std::string text = readFile(path);
    size_t framesKey = text.find("<key>frames</key>"), metaKey = text.find("<key>metadata</key>");
    if (framesKey == std::string::npos || metaKey == std::string::npos) return p;
    std::string frames = dictAfter(text, framesKey);
    // The loop header does not advance by itself; the body moves on by setting at to the end of
    // the frame's dictionary. That jump keeps inner keys such as "offset" from being read as frame
    // names.
    for (size_t at = frames.find("<key>"); at != std::string::npos; at = frames.find("<key>", at)) {
        size_t nameEnd = frames.find("</key>", at);
        std::string name = frames.substr(at + 5, nameEnd - at - 5);
        // Stays npos when the frame's dictionary is not closed, and the next find from npos then
        // ends the loop.
        size_t end = std::string::npos;
        std::string body = dictAfter(frames, nameEnd, &end);
        PlistFrame f;
        // Numbers that fail to parse keep their default of 0, so a damaged entry shows up as a
        // frame without size.
        std::sscanf(valueOf(body, "frame").c_str(), "{{%d,%d},{%d,%d}}", &f.x, &f.y, &f.w, &f.h);
        std::sscanf(valueOf(body, "sourceSize").c_str(), "{%d,%d}", &f.sourceW, &f.sourceH);
        // A missing key counts as rotated, so a descriptor has to say false explicitly to pass the
        // sheet check.
        f.rotated = valueOf(body, "rotated") != "false";
        f.offset = valueOf(body, "offset");
        p.frames[name] = f;
        at = end;
    }
    std::string meta = dictAfter(text, metaKey);
    p.format = std::atoi(valueOf(meta, "format").c_str());
    p.textureFileName = valueOf(meta, "textureFileName");
    std::sscanf(valueOf(meta, "size").c_str(), "{%d,%d}", &p.width, &p.height);
    // Says that both sections were found, not that their values are sensible; callers compare
    // those themselves.
    p.ok = true;
    return p;
}

namespace {
int field(const std::string& line, const char* name) {
    // The space in front and the equals sign behind make the name match whole: "page" does not
    // match " pages=2". An absent field gives -1.
    std::string key = std::string(" ") + name + "=";
    size_t at = line.find(key);
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size());
}
}  // namespace

Fnt readFnt(const std::string& path) {
    Fnt f;
    std::istringstream lines(readFile(path));
    bool sawInfo = false, sawKernings = false;
    for (std::string line; std::getline(lines, line);) {
        line.insert(0, 1, ' ');
        if (line.rfind(" info ", 0) == 0) sawInfo = true;
        if (line.rfind(" common ", 0) == 0) {
            f.lineHeight = field(line, "lineHeight"), f.base = field(line, "base");
            f.scaleW = field(line, "scaleW"), f.scaleH = field(line, "scaleH");
            f.pages = field(line, "pages");
        }
        if (line.rfind(" page ", 0) == 0) {
            size_t q = line.find("file=\"");
            if (q != std::string::npos)
                f.pageFiles.push_back(line.substr(q + 6, line.find('"', q + 6) - q - 6));
        }
        if (line.rfind(" chars ", 0) == 0) f.declaredChars = field(line, "count");
        if (line.rfind(" char ", 0) == 0)
            f.chars[char32_t(field(line, "id"))] = {field(line, "x"), field(line, "y"),
                                                    field(line, "width"), field(line, "height"),
                                                    field(line, "page")};
        if (line.rfind(" kernings ", 0) == 0) sawKernings = true;
    }
    f.ok = sawInfo && sawKernings && f.pages > 0;
    return f;
}

Wav readWav(const std::string& path) {
    Wav w;
    std::string d = readFile(path);
    if (d.size() < 44 || d.compare(0, 4, "RIFF") || d.compare(8, 8, "WAVEfmt ")) return w;
    auto u16 = [&](size_t at) { return uint16_t(uint8_t(d[at]) | uint8_t(d[at + 1]) << 8); };
    // Little-endian, built from two halves: the bytes 44 AC 00 00 give 0xAC44, which is 44100.
    auto u32 = [&](size_t at) { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; };
    if (u16(20) != 1) return w;  // PCM only
    w.channels = u16(22), w.sampleRate = int(u32(24)), w.bits = u16(34);
    // The data chunk must follow the format chunk directly at byte 36. Its stated size is checked
    // against the file, so the copy below cannot read past the end.
    if (d.compare(36, 4, "data") || 44 + size_t(u32(40)) > d.size()) return w;
    w.samples.resize(u32(40) / 2);
    std::memcpy(w.samples.data(), d.data() + 44, w.samples.size() * 2);
    w.ok = true;
    return w;
}

std::set<char32_t> charactersOf(const std::string& utf8) {
    // Decoded here rather than with the generator's decoder, so a fault there
    // cannot hide a missing glyph.
    std::set<char32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = utf8[i];
        // The lead byte gives the sequence length. A stray continuation byte is taken as a single
        // unit, so the loop still moves forward.
        int n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // The mask keeps the payload bits of the lead byte. For 竜, bytes E7 AB 9C, n is 3: E7 &
        // 0x0F is 7, and the next two bytes add six bits each, giving U+7ADC. Single bytes skip
        // the mask, which would strip a bit from letters.
        char32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
        for (int k = 1; k < n && i + k < utf8.size(); ++k) cp = cp << 6 | (utf8[i + k] & 0x3F);
        i += n;
        // Line ends, tabs and the byte order mark need no glyph and are left out.
        if (cp >= 32 && cp != 0xFEFF) out.insert(cp);
    }
    return out;
}

}  // namespace packtest
