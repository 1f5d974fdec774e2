// The phrase table: every Japanese paragraph the game ships (the localized
// texts, the CSV files' fields, the server's messages) cut into phrases by
// MeCab with the IPA dictionary, one paragraph a line, phrases separated by
// tabs. Labels break these texts only between phrases.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

inline constexpr const char* kPhraseTableName = "PhraseBreaks_ja";

// The Japanese paragraphs (texts split at their line breaks) of the game data
// under `dataRoot` and of `serverLiterals`, each once, in a stable order.
std::vector<std::string> shippedJapaneseParagraphs(const std::string& dataRoot,
                                                   const std::vector<std::string>& serverLiterals);

// Cuts paragraphs into phrases. Null analyser (logged) when MeCab or its
// dictionary is missing.
class PhraseCutter {
  public:
    PhraseCutter();
    ~PhraseCutter();
    PhraseCutter(const PhraseCutter&) = delete;
    PhraseCutter& operator=(const PhraseCutter&) = delete;
    bool ok() const { return tagger_ != nullptr; }
    std::vector<std::string> cut(const std::string& paragraph) const;

  private:
    void* tagger_ = nullptr;
};

// Writes the table of `paragraphs` to `file`; false, logged, on failure.
bool writePhraseTable(const std::string& file, const std::vector<std::string>& paragraphs);

}  // namespace assetgen
