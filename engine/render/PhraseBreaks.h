// Where shipped texts may break between lines: a table of texts, each cut
// into its phrases, made when the assets are built.
//
// The file has one paragraph a line, its phrases separated by tabs
// ("ゲームを\tはじめよう"). A label that lays out a paragraph asks markInner()
// which of its places lie inside a phrase of a known text; it breaks there
// only when the phrase alone is longer than the line. Every other place of
// the paragraph (numbers, names filled in at run time) keeps the label's own
// rule. Known texts are found anywhere in a paragraph, the longest first, so
// a text built from pieces ("prefix" + number + "suffix") is covered piece
// by piece.
//
//     PhraseBreaks::install(PhraseBreaks::parse(fileText));
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class PhraseBreaks {
  public:
    static std::shared_ptr<const PhraseBreaks> parse(std::string_view fileText);
    // The table every label uses; null (the default) turns it off.
    static void install(std::shared_ptr<const PhraseBreaks> table);
    static const PhraseBreaks* installed();

    // inner[k] becomes true for each k (0 < k < size) that lies inside a
    // phrase of a known text found in `paragraph`; `inner` is resized.
    void markInner(const std::vector<char32_t>& paragraph, std::vector<bool>& inner) const;
    // The phrases of a known paragraph, empty when it is not in the table.
    std::vector<std::u32string> phrasesOf(const std::u32string& paragraph) const;
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::u32string text;
        std::vector<bool> boundary;  // boundary[k]: a phrase starts at k
    };
    std::vector<Entry> entries_;
    // Entries by first character, longest text first.
    std::unordered_map<char32_t, std::vector<std::size_t>> byFirst_;
};

}  // namespace engine
