#include "LocalizedString.h"

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PhraseBreaks.h"

namespace {
std::string trim(const std::string& text, const char* characters) {
    std::size_t first = text.find_first_not_of(characters);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

std::string stripLeading(std::string text, char c) {
    text.erase(0, text.find_first_not_of(c) == std::string::npos ? text.size()
                                                                 : text.find_first_not_of(c));
    return text;
}

std::string stripTrailing(std::string text, char c) {
    std::size_t last = text.find_last_not_of(c);
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

std::string expandLineBreaks(std::string text) {
    for (std::size_t at = text.find("\\n"); at != std::string::npos;
         at = text.find("\\n", at + 1)) {
        text.replace(at, 2, "\n");
    }
    return text;
}

bool isComment(const std::string& line) {
    return line.find("/*") != std::string::npos || line.find("//") != std::string::npos ||
           line.find("*/") != std::string::npos;
}

std::map<std::string, std::string>& cache() {
    static std::map<std::string, std::string> entries;
    return entries;
}
}  // namespace

bool installPhraseBreaks() {
    auto table = engine::FileUtils::getInstance().getContents("PhraseBreaks_ja");
    if (!table) {
        engine::log("the phrase table PhraseBreaks_ja is missing; lines break between any kana");
        return false;
    }
    engine::PhraseBreaks::install(engine::PhraseBreaks::parse(*table));
    return true;
}

std::map<std::string, std::string> parseLocalizedText(const std::string& contents) {
    std::map<std::string, std::string> entries;
    std::size_t start = 0;
    while (start < contents.size()) {
        std::size_t end = contents.find('\n', start);
        if (end == std::string::npos) end = contents.size();
        std::string line = contents.substr(start, end - start);
        start = end + 1;
        std::size_t equals = line.find('=');
        if (isComment(line) || equals == std::string::npos) continue;
        std::string key = line.substr(0, equals == 0 ? 0 : equals - 1);
        key = stripTrailing(stripLeading(trim(key, " \t"), '"'), '"');
        std::string text = stripLeading(trim(line.substr(equals + 1), " \t"), '"');
        text = stripTrailing(stripTrailing(text, ';'), '"');
        entries.emplace(key, expandLineBreaks(text));
    }
    return entries;
}

const char* LocalizedCountString(const char* key, long long count) {
    if (count == 1) {
        const std::string one = std::string(key) + "_ONE";
        const char* text = LocalizedString(one.c_str());
        if (text != one.c_str()) return text;
    }
    return LocalizedString(key);
}

const char* LocalizedString(const char* key, const char* /*comment*/) {
    auto& entries = cache();
    if (entries.empty()) {
        bool japanese = engine::Device::getCurrentLanguage() == engine::LanguageType::Japanese;
        auto contents = engine::FileUtils::getInstance().getContents(japanese ? "Localized_ja"
                                                                              : "Localized_en");
        if (contents) {
            entries = parseLocalizedText(*contents);
            if (japanese) installPhraseBreaks();
        } else {
            static bool logged = false;
            if (!logged) engine::log("localized text file for the device language is missing");
            logged = true;
        }
    }
    auto it = entries.find(key);
    return it == entries.end() || it->second.empty() ? key : it->second.c_str();
}
