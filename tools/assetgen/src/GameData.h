// What the hand-written game data decides about the pack: how many bosses
// there are and which characters the texts use.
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

}  // namespace assetgen
