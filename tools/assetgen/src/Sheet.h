// Sprite sheets: frames packed in a grid into one texture, described by a
// property-list file ("X.plist" beside "X.png") in the format-2 layout the
// engine's frame cache reads: per frame its rectangle in the texture (pixels,
// origin top-left), a zero offset, not rotated, and its source size.
#pragma once

#include <string>
#include <vector>

#include "Image.h"

namespace assetgen {

struct SheetFrame {
    std::string name;  // "Monster_1.png"
    Image image;
};

// Writes `<dir>/<baseName>.png` and `<dir>/<baseName>.plist`. Frames may
// differ in size; each row is as tall as its tallest frame.
bool writeSheet(const std::string& dir, const std::string& baseName,
                const std::vector<SheetFrame>& frames);

// The descriptor text alone, for a given layout (used by writeSheet).
struct FrameRect {
    std::string name;
    int x, y, w, h;
};
std::string plistText(const std::string& textureName, const std::vector<FrameRect>& frames,
                      int width, int height);

}  // namespace assetgen
