#include "GameData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FontFace.h"
#include "engine/base/Log.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {
// Binary mode hands the bytes to the decoder unchanged. An empty file counts as read and gives an
// empty string.
bool readText(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Non-empty lines of a text file; -1 when it cannot be read.
int countLines(const std::string& path) {
    std::string text;
    if (!readText(path, text)) return -1;
    int n = 0;
    std::istringstream lines(text);
    // A line of blanks, or the lone carriage return of an empty CRLF line, is not counted.
    for (std::string line; std::getline(lines, line);)
        if (line.find_first_not_of(" \t\r") != std::string::npos) ++n;
    return n;
}
}  // namespace

GameData readGameData(const std::string& dataRoot) {
    GameData data;
    const fs::path hd = fs::path(dataRoot) / "HD";
    std::vector<fs::path> files;
    for (const char* name : {"Localized_ja", "Localized_en"})
        if (fs::exists(hd / name)) files.push_back(hd / name);
    std::error_code ec;
    // With the error code, a missing folder gives false here instead of an exception.
    if (fs::is_directory(hd / "Data", ec))
        for (const auto& entry : fs::directory_iterator(hd / "Data"))
            if (entry.path().extension() == ".csv") files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps `sources` the same from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string text;
        if (!readText(file, text)) continue;
        // Line breaks, tabs and the byte order mark U+FEFF need no glyph.
        for (char32_t c : decodeUtf8(text))
            if (c >= 32 && c != 0xFEFF) data.textCharacters.insert(c);
        data.sources.push_back(file.string());
    }
    const fs::path bossTitle = hd / "Data" / "BossTitle.csv";
    int n = countLines(bossTitle.string());
    // Each non-blank line stands for one boss, so a heading line would count as one too. Both -1
    // (unreadable) and 0 (no lines) leave the default in place.
    if (n > 0) {
        data.bossCount = n;
    } else {
        engine::log("assetgen: %s not found; making pictures for %d bosses",
                    bossTitle.string().c_str(), kDefaultBossCount);
    }
    return data;
}

std::set<char32_t> stringLiteralCharacters(const std::string& source) {
    std::string literals;
    for (const std::string& literal : stringLiterals(source)) literals += literal;
    std::set<char32_t> out;
    for (char32_t c : decodeUtf8(literals))
        if (c >= 32) out.insert(c);
    return out;
}

std::vector<std::string> stringLiterals(const std::string& source) {
    std::vector<std::string> literals;
    enum { Code, Literal, LineComment, BlockComment, CharLiteral } state = Code;
    for (size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        const char next = i + 1 < source.size() ? source[i + 1] : '\0';
        switch (state) {
            case Code:
                if (c == '"')
                    state = Literal, literals.emplace_back();
                else if (c == '\'')
                    state = CharLiteral;
                else if (c == '/' && next == '/')
                    state = LineComment, ++i;
                else if (c == '/' && next == '*')
                    state = BlockComment, ++i;
                break;
            case Literal:
                if (c == '"') {
                    state = Code;
                } else if (c == '\\' && next) {
                    ++i;
                    literals.back() += next == 'n' ? '\n' : next == 't' ? '\t' : next;
                } else {
                    literals.back() += c;
                }
                break;
            case CharLiteral:
                if (c == '\\')
                    ++i;
                else if (c == '\'')
                    state = Code;
                break;
            case LineComment:
                if (c == '\n') state = Code;
                break;
            case BlockComment:
                if (c == '*' && next == '/') state = Code, ++i;
                break;
        }
    }
    return literals;
}

bool readStringLiteralCharacters(const std::string& sourceFile, std::set<char32_t>& out) {
    std::string text;
    if (!readText(sourceFile, text)) {
        engine::log("assetgen: cannot read the server's messages %s", sourceFile.c_str());
        return false;
    }
    std::set<char32_t> chars = stringLiteralCharacters(text);
    if (chars.empty()) {
        engine::log("assetgen: %s holds no text", sourceFile.c_str());
        return false;
    }
    // The characters are added to what `out` already holds; on the failures above `out` stays
    // untouched.
    out.insert(chars.begin(), chars.end());
    return true;
}

}  // namespace assetgen
