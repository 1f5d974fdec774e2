// The names under which the game asks for its assets, with the ranges of its
// name formats, as the game's screens and effects use them. Kept apart from
// the generator's own table on purpose: the tests compare the two.
#pragma once

#include <string>
#include <vector>

namespace packtest {

struct EffectSheet {
    const char* baseName;
    int frames;
    bool normalBlend;
};

std::vector<std::string> pictureNames(int bossCount);
const std::vector<EffectSheet>& effectCatalogue();
std::vector<std::string> monsterFrames();  // Monster.plist
std::vector<std::string> playerFrames();   // Player.plist
std::vector<std::string> soundNames();
std::vector<std::string> musicNames();
// The search paths of the game, in order.
const std::vector<std::string>& searchPaths();

}  // namespace packtest
