// The table of every file the pack holds: names, folders and sizes.
//
// Sizes are in design points; files hold points x kContentScale pixels. The
// sizes follow from where the screens put each picture on the 320 x 568
// point window (see README.md for the reasoning per row).
#pragma once

#include <string>
#include <vector>

#include "art/Art.h"

namespace assetgen {

inline constexpr int kContentScale = 2;

enum class Folder { Effect, Font, Image, Sound };
const char* folderName(Folder folder);  // "HD/Effect", ...

// Index ranges of a name format: a fixed one, or one that follows the number
// of boss lines in the game data.
enum class Last { Fixed, BossCount };

struct PictureEntry {
    const char* name;  // a file name, or a format with one %d
    int first;
    int last;  // used when `lastFrom` is Fixed
    Last lastFrom;
    Folder folder;
    int widthPt, heightPt;
    Painter paint;
};

// A character sheet: frames named by `frameFormat` with (a) or (a, b).
struct CharacterSheet {
    const char* baseName;   // "Player" -> Player.plist / Player.png
    int poses, directions;  // directions 0 means a one-index format
    int first;              // first index of a one-index format
    int frameWidthPt, frameHeightPt;
};

struct EffectEntry {
    const char* baseName;  // sheet "%s.plist"/"%s.png", frames "%s_%d.png"
    int frames;
    int frameWidthPt, frameHeightPt;
    bool normalBlend;  // drawn with transparency instead of on black
    EffectPainter paint;
    int variant;  // strength or flavour passed to the painter
};

const std::vector<PictureEntry>& pictureTable();
const std::vector<EffectEntry>& effectTable();
extern const CharacterSheet kMonsterSheet, kPlayerSheet, kPriestSheet;

// Expands an entry's range into file names with their indices.
struct NamedIndex {
    std::string name;
    int index;
};
std::vector<NamedIndex> expand(const PictureEntry& entry, int bossCount);
std::string formatName(const char* format, int a);
std::string formatName(const char* format, int a, int b);

}  // namespace assetgen
