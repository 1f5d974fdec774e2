#include "PhraseTable.h"

#include <mecab.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "FontFace.h"
#include "engine/base/Log.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDictionary = "/var/lib/mecab/dic/ipadic-utf8";

bool isJapanese(const std::string& text) {
    for (char32_t c : decodeUtf8(text))
        if ((c >= 0x3000 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF)) return true;
    return false;
}

void addParagraphs(const std::string& text, std::vector<std::string>& out,
                   std::set<std::string>& seen) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line, '\n');)
        if (isJapanese(line) && seen.insert(line).second) out.push_back(line);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string trimmed(const std::string& text, const char* characters) {
    const size_t first = text.find_first_not_of(characters);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

// The texts of a localized file, "\n" escapes turned into line breaks.
std::vector<std::string> localizedTexts(const std::string& contents) {
    std::vector<std::string> texts;
    std::istringstream lines(contents);
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos || line.find("//") != std::string::npos ||
            line.find("/*") != std::string::npos || line.find("*/") != std::string::npos)
            continue;
        std::string text = trimmed(line.substr(equals + 1), " \t\r");
        text = trimmed(trimmed(text, "\""), ";");
        text = trimmed(text, "\"");
        for (size_t at; (at = text.find("\\n")) != std::string::npos;) text.replace(at, 2, "\n");
        texts.push_back(text);
    }
    return texts;
}

// Parts of speech that lean on the word before them: particles, auxiliary
// verbs, suffixes, dependent words and most marks.
bool leansBack(const std::string& pos, const std::string& sub) {
    if (pos == "助詞" || pos == "助動詞") return true;
    if (pos == "記号") return sub != "括弧開";
    if (sub == "接尾" || sub == "非自立") return true;
    return false;
}

}  // namespace

std::vector<std::string> shippedJapaneseParagraphs(const std::string& dataRoot,
                                                   const std::vector<std::string>& serverLiterals) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    const fs::path hd = fs::path(dataRoot) / "HD";
    if (fs::exists(hd / "Localized_ja"))
        for (const std::string& text : localizedTexts(readFile(hd / "Localized_ja")))
            addParagraphs(text, out, seen);
    std::vector<fs::path> csvs;
    std::error_code ec;
    if (fs::is_directory(hd / "Data", ec))
        for (const auto& entry : fs::directory_iterator(hd / "Data"))
            if (entry.path().extension() == ".csv") csvs.push_back(entry.path());
    std::sort(csvs.begin(), csvs.end());
    for (const fs::path& csv : csvs) {
        std::string contents = readFile(csv);
        std::replace(contents.begin(), contents.end(), ',', '\n');
        std::replace(contents.begin(), contents.end(), '\r', '\n');
        addParagraphs(contents, out, seen);
    }
    for (const std::string& literal : serverLiterals) addParagraphs(literal, out, seen);
    return out;
}

PhraseCutter::PhraseCutter() {
    const std::string args = std::string("-d ") + kDictionary;
    tagger_ = mecab_new2(args.c_str());
    if (!tagger_)
        engine::log(
            "assetgen: MeCab cannot start with %s (install libmecab-dev and "
            "mecab-ipadic-utf8): %s",
            kDictionary, mecab_strerror(nullptr));
}

PhraseCutter::~PhraseCutter() {
    if (tagger_) mecab_destroy(static_cast<mecab_t*>(tagger_));
}

// A phrase is a content word with everything that leans on it; a prefix or
// an opening bracket joins the word after it, and nouns in a row stay one
// compound.
std::vector<std::string> PhraseCutter::cut(const std::string& paragraph) const {
    std::vector<std::string> phrases;
    if (!tagger_) return phrases;
    auto* tagger = static_cast<mecab_t*>(tagger_);
    const mecab_node_t* node = mecab_sparse_tonode2(tagger, paragraph.data(), paragraph.size());
    size_t at = 0;
    std::string previousPos, previousSub;
    for (; node; node = node->next) {
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
        const size_t begin = static_cast<size_t>(node->surface - paragraph.data());
        std::istringstream features(node->feature);
        std::string pos, sub, base;
        std::getline(features, pos, ',');
        std::getline(features, sub, ',');
        for (int field = 2; field < 7; ++field) std::getline(features, base, ',');
        // "購入する": a verbal noun keeps its "する".
        const bool verbalNoun = pos == "動詞" && base == "する" && previousSub == "サ変接続";
        const bool nounAfterNoun = pos == "名詞" && previousPos == "名詞" && sub != "数";
        const bool joinsNext = previousPos == "接頭詞" || previousSub == "括弧開";
        const bool starts =
            phrases.empty() || !(leansBack(pos, sub) || nounAfterNoun || joinsNext || verbalNoun);
        // Spaces MeCab skipped stay with the phrase before them.
        std::string gap = paragraph.substr(at, begin - at);
        if (!phrases.empty()) phrases.back() += gap, gap.clear();
        if (starts) phrases.emplace_back(std::move(gap));
        phrases.back() += paragraph.substr(begin, node->length);
        at = begin + node->length;
        previousPos = pos;
        previousSub = sub;
    }
    if (phrases.empty()) phrases.emplace_back();
    phrases.back() += paragraph.substr(at);
    return phrases;
}

bool writePhraseTable(const std::string& file, const std::vector<std::string>& paragraphs) {
    PhraseCutter cutter;
    if (!cutter.ok()) return false;
    std::string table;
    for (const std::string& paragraph : paragraphs) {
        const std::vector<std::string> phrases = cutter.cut(paragraph);
        for (size_t i = 0; i < phrases.size(); ++i) table += (i ? "\t" : "") + phrases[i];
        table += '\n';
    }
    std::ofstream out(file, std::ios::binary);
    out << table;
    if (!out) {
        engine::log("assetgen: cannot write %s", file.c_str());
        return false;
    }
    return true;
}

}  // namespace assetgen
