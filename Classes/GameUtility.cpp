/*
 * Stateless helpers for text, CSV files, the language code and the running scene. CSV text passes
 * from readCsvLines through split, so the way split drops empty pieces shapes the rows that
 * createArrayForCsv returns.
 */
#include "GameUtility.h"

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

std::vector<std::string> GameUtility::split(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at = separator.empty() ? std::string::npos : text.find(separator);
         at != std::string::npos; at = text.find(separator, start)) {
        // Empty pieces are dropped: "a,,b" gives "a" and "b". In a CSV line an empty field
        // therefore moves the later ones left, so each column needs some text.
        if (at > start) pieces.push_back(text.substr(start, at - start));
        start = at + 1;  // the separator counts as one character
    }
    if (start < text.size()) pieces.push_back(text.substr(start));
    return pieces;
}

std::vector<CsvLine> GameUtility::readCsvLines(const std::string& fileName) {
    std::vector<CsvLine> lines;
    auto text = engine::FileUtils::getInstance().getContents(fileName);
    if (!text) {
        engine::log("csv file %s is missing or unreadable", fileName.c_str());
        return lines;
    }
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        // Counted before blank lines are dropped, so a logged number matches the line in the file.
        ++lineNumber;
        auto fields = split(text->substr(start, end - start), ",");
        if (!fields.empty()) lines.push_back({lineNumber, std::move(fields)});
        start = end + 1;
    }
    return lines;
}

std::vector<std::vector<std::string>> GameUtility::createArrayForCsv(const std::string& fileName) {
    std::vector<std::vector<std::string>> rows;
    // Blank lines are absent, so a row's index can differ from its place in the file.
    for (auto& line : readCsvLines(fileName)) rows.push_back(std::move(line.fields));
    return rows;
}

std::string GameUtility::getCurrentLanguageStr() {
    // Dutch is the one language the engine knows that the server does not.
    const engine::LanguageType language = engine::Device::getCurrentLanguage();
    const std::string code = engine::languageCode(language);
    return code.empty() || language == engine::LanguageType::Dutch ? "en" : code;
}

std::string GameUtility::urlEncode(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string encoded;
    // The unsigned type matters: a negative char shifted right would index before kHex. A space
    // (0x20) becomes "%20", and a UTF-8 character is encoded byte by byte.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0x0F];
        }
    }
    return encoded;
}

std::string GameUtility::numStringAddComma(const std::string& number) {
    std::string grouped;
    std::size_t n = number.size();
    for (std::size_t i = 0; i < n; ++i) {
        grouped += number[i];
        // Commas are placed from the left so that groups of three end at the last digit. For
        // "1234567", n is 7 and (n + 2) % 3 is 0, so they follow index 0 and 3: "1,234,567". The
        // second test stops one after the last digit.
        if (i % 3 == (n + 2) % 3 && i + 1 < n) grouped += ',';
    }
    return grouped;
}

// Returns the last child of the target scene, not the scene itself; null when no scene runs or it
// has no children.
engine::Node* GameUtility::getRunningScene() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    const auto& children = scene->getTargetScene()->getChildren();
    return children.empty() ? nullptr : children.back();
}
