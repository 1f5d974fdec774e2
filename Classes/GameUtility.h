// Small text helpers the game shares: the CSV reader, the device language as
// a two-letter code, percent-encoding, digit grouping and the running scene's
// layer.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
}

// One data line of a CSV file with its 1-based line number in the file.
struct CsvLine {
    int lineNumber;
    std::vector<std::string> fields;
};

class GameUtility {
  public:
    // Splits at every occurrence of `separator`, stepping over one character
    // of it (separators are single characters in practice); empty pieces are
    // dropped, so "a,,b," gives {"a", "b"} and "" gives {}.
    static std::vector<std::string> split(const std::string& text, const std::string& separator);
    // Every non-empty line of a resource file, split at ","; nothing is
    // trimmed (a "\r" before "\n" stays on the last field). A missing file
    // reads as empty, with a log line.
    static std::vector<std::vector<std::string>> createArrayForCsv(const std::string& fileName);
    // The same lines, each with its line number, for readers that report
    // errors.
    static std::vector<CsvLine> readCsvLines(const std::string& fileName);

    // "ja" for Japanese, "en" for every other language.
    static std::string getCurrentLanguageStr();
    // Letters, digits and "-._~" stay; every other byte becomes %XX.
    static std::string urlEncode(const std::string& text);
    // "1234567" -> "1,234,567".
    static std::string numStringAddComma(const std::string& number);
    // The layer the running scene holds (its last child), or null.
    static engine::Node* getRunningScene();
};
