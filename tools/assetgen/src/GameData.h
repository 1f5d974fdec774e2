// What the hand-written game data decides about the pack: how many bosses
// there are and which characters the texts use; and which characters the
// server's messages use.
//
// `dataRoot` is the source tree's Resources folder. Missing files are not an
// error here (the data may not be written yet): the boss count falls back to
// kDefaultBossCount and the fact is logged once.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace assetgen {

inline constexpr int kDefaultBossCount = 20;

struct GameData {
    int bossCount = kDefaultBossCount;
    std::set<char32_t> textCharacters;  // of the localized texts and the CSV files
    std::vector<std::string> sources;   // files that were read
};

GameData readGameData(const std::string& dataRoot);

// The characters of every string literal in a C++ source file (the server's
// message table), escapes resolved. False, logged, when it cannot be read or
// holds no literal: the font would silently lack the server's texts.
bool readStringLiteralCharacters(const std::string& sourceFile, std::set<char32_t>& out);
std::set<char32_t> stringLiteralCharacters(const std::string& source);
// The string literals of a C++ source, escapes resolved ("\\n" a line break).
std::vector<std::string> stringLiterals(const std::string& source);

}  // namespace assetgen
