// Readers for the files of the asset pack, written for the tests from the
// formats the engine reads (not from the generator's writers).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace packtest {

std::string readFile(const std::string& path);  // "" when missing

struct PlistFrame {
    int x = 0, y = 0, w = 0, h = 0;
    int sourceW = 0, sourceH = 0;
    bool rotated = true;
    std::string offset;
};
struct Plist {
    bool ok = false;
    std::map<std::string, PlistFrame> frames;
    int format = 0;
    std::string textureFileName;
    int width = 0, height = 0;
};
Plist readPlist(const std::string& path);

struct FntChar {
    int x, y, w, h, page;
};
struct Fnt {
    bool ok = false;
    int lineHeight = 0, base = 0, scaleW = 0, scaleH = 0, pages = 0;
    std::vector<std::string> pageFiles;
    std::map<char32_t, FntChar> chars;
    int declaredChars = -1;
};
Fnt readFnt(const std::string& path);

struct Wav {
    bool ok = false;
    int channels = 0, sampleRate = 0, bits = 0;
    std::vector<int16_t> samples;  // interleaved
};
Wav readWav(const std::string& path);

// Every character of a UTF-8 text file that a label may have to draw.
std::set<char32_t> charactersOf(const std::string& utf8);

}  // namespace packtest
