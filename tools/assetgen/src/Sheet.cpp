/*
 * Packs frames left to right into rows, in the order given, and writes the texture and its
 * property list. One pass adds up the area to choose a width, a second places the frames, and the
 * resulting rectangles drive both the pixel copy and the text, so the two files agree. The PNG is
 * written first, and if that fails no plist is written.
 */
#include "Sheet.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "Png.h"
#include "engine/base/Log.h"

namespace assetgen {

namespace {
constexpr int kMaxWidth = 2048;
constexpr int kGap = 2;  // keeps filtering from bleeding between frames
}  // namespace

std::string plistText(const std::string& textureName, const std::vector<FrameRect>& frames,
                      int width, int height) {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (const FrameRect& f : frames) {
        s += "    <key>" + f.name + "</key>\n    <dict>\n";
        s += "      <key>frame</key>\n      <string>{{" + std::to_string(f.x) + "," +
             std::to_string(f.y) + "},{" + std::to_string(f.w) + "," + std::to_string(f.h) +
             "}}</string>\n";
        // Frames are stored untrimmed, so the offset is zero and the source size equals the
        // rectangle's size.
        s += "      <key>offset</key>\n      <string>{0,0}</string>\n";
        s += "      <key>rotated</key>\n      <false/>\n";
        s += "      <key>sourceSize</key>\n      <string>{" + std::to_string(f.w) + "," +
             std::to_string(f.h) + "}</string>\n    </dict>\n";
    }
    s += "  </dict>\n  <key>metadata</key>\n  <dict>\n";
    s += "    <key>format</key>\n    <integer>2</integer>\n";
    s += "    <key>textureFileName</key>\n    <string>" + textureName + "</string>\n";
    s += "    <key>size</key>\n    <string>{" + std::to_string(width) + "," +
         std::to_string(height) + "}</string>\n";
    s += "  </dict>\n</dict>\n</plist>\n";
    return s;
}

bool writeSheet(const std::string& dir, const std::string& baseName,
                const std::vector<SheetFrame>& frames) {
    // Nothing is written or logged for an empty list.
    if (frames.empty()) return false;
    int maxW = 0;
    long area = 0;
    for (const SheetFrame& f : frames) {
        maxW = std::max(maxW, f.image.width());
        area += long(f.image.width() + kGap) * (f.image.height() + kGap);
    }
    // A roughly square texture: as wide as the square root of the area.
    int width = std::clamp(int(std::ceil(std::sqrt(double(area)))), maxW, kMaxWidth);
    std::vector<FrameRect> rects;
    int x = 0, y = 0, rowH = 0, usedW = 0;
    for (const SheetFrame& f : frames) {
        // The x > 0 test stops a row from being closed while empty. Four 30x30 frames have an area
        // of 4 * 32 * 32 = 4096, so width is 64: the second ends at 62 and fits, the third would
        // start at 64 and wraps to y = 32.
        if (x > 0 && x + f.image.width() > width) x = 0, y += rowH + kGap, rowH = 0;
        rects.push_back({f.name, x, y, f.image.width(), f.image.height()});
        // Leaves out the gap after the last frame, so those four frames give a 62x62 texture
        // rather than 64x64.
        usedW = std::max(usedW, x + f.image.width());
        x += f.image.width() + kGap;
        rowH = std::max(rowH, f.image.height());
    }
    int height = y + rowH;
    Image texture(usedW, height);
    // rects was filled in the same order as frames, so one index serves both.
    for (size_t i = 0; i < frames.size(); ++i)
        texture.copy(frames[i].image, rects[i].x, rects[i].y);
    const std::string png = baseName + ".png";
    if (!writePng(dir + "/" + png, texture)) return false;
    std::ofstream out(dir + "/" + baseName + ".plist", std::ios::binary);
    out << plistText(png, rects, usedW, height);
    // A failed open also leaves the stream in a failed state, so this one check covers it too.
    if (!out) {
        engine::log("assetgen: cannot write %s/%s.plist", dir.c_str(), baseName.c_str());
        return false;
    }
    return true;
}

}  // namespace assetgen
