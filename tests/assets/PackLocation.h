// Where the tests find the built pack and the game data it was made from.
#pragma once

#include <string>

namespace packtest {

// The build tree's resource folder (holds HD/...).
std::string resourceDir();
// The source tree's game data (Resources/HD/Data, Localized_*).
std::string sourceResourceDir();
// Full path of `name` in the first search path that holds it, or "".
std::string findAsset(const std::string& name);
// Number of boss lines in the real BossTitle.csv; -1 when it is missing.
int bossCount();
// Width and height of a PNG from its header; {0, 0} when not a PNG.
struct PngSize {
    int width = 0, height = 0;
};
PngSize pngSize(const std::string& path);

}  // namespace packtest
