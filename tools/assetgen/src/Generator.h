// Writes the whole pack into `<outRoot>/HD/...`: pictures, sprite sheets,
// effect sheets, bitmap fonts, sound effects and music.
//
// Work is split into independent jobs run on `threads` threads; every job
// writes its own files, so the output does not depend on the scheduling.
// Returns false (after logging what failed) when any file could not be made.
#pragma once

#include <string>

namespace assetgen {

struct GeneratorOptions {
    std::string outRoot;   // the build tree's Resources folder
    std::string dataRoot;  // the source tree's Resources folder (game data)
    int threads = 2;
    std::string fontPath;        // empty: the fonts-vlgothic font
    std::string serverMessages;  // the server's message table (C++ source)
};

bool generatePack(const GeneratorOptions& options);

}  // namespace assetgen
