// The pack holds every asset the game can ask for, in the formats it reads.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "GameAssetNames.h"
#include "PackLocation.h"
#include "PackReaders.h"
#include "Png.h"

using namespace packtest;
namespace fs = std::filesystem;

namespace {

// Each item gets a space in front, so the result can follow a label such as "missing:" directly.
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& x : v) s += " " + x;
    return s;
}

// Checks a sheet's descriptor against its texture and the expected frames;
// returns the frames as pictures for content checks.
std::map<std::string, assetgen::Image> checkSheet(const std::string& baseName,
                                                  const std::vector<std::string>& expected) {
    std::map<std::string, assetgen::Image> out;
    std::string plistPath = findAsset(baseName + ".plist");
    EXPECT_FALSE(plistPath.empty()) << baseName << ".plist missing";
    // The check above records the failure but does not stop, and the ASSERT macros cannot be used
    // in a function that returns a value. Callers then loop over an empty map.
    if (plistPath.empty()) return out;
    Plist p = readPlist(plistPath);
    EXPECT_TRUE(p.ok) << plistPath;
    EXPECT_EQ(p.format, 2) << baseName;
    EXPECT_EQ(p.textureFileName, baseName + ".png");
    // The engine loads the texture from beside the descriptor.
    std::string texturePath = (fs::path(plistPath).parent_path() / p.textureFileName).string();
    assetgen::Image texture = assetgen::readPng(texturePath);
    EXPECT_FALSE(texture.empty()) << texturePath;
    EXPECT_EQ(p.width, texture.width()) << baseName;
    EXPECT_EQ(p.height, texture.height()) << baseName;

    // Comparing sets catches both missing and surplus frames, and the failure message prints both
    // sides.
    std::set<std::string> want(expected.begin(), expected.end()), have;
    for (const auto& [name, f] : p.frames) have.insert(name);
    EXPECT_EQ(have, want) << baseName << " frames";
    for (const auto& [name, f] : p.frames) {
        // Frames must be stored upright, untrimmed and without offset. That is what allows the
        // copy below to take the rectangle as the finished picture, with nothing to turn or pad.
        EXPECT_FALSE(f.rotated) << name;
        EXPECT_EQ(f.offset, "{0,0}") << name;
        EXPECT_EQ(f.sourceW, f.w) << name;
        EXPECT_EQ(f.sourceH, f.h) << name;
        EXPECT_TRUE(f.w > 0 && f.h > 0 && f.x >= 0 && f.y >= 0 && f.x + f.w <= texture.width() &&
                    f.y + f.h <= texture.height())
            << name << " lies outside " << baseName << ".png";
        // Cuts the frame out of the texture, so that content checks see coordinates starting at
        // 0,0 in each frame.
        assetgen::Image frame(f.w, f.h);
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x) frame.set(x, y, texture.at(f.x + x, f.y + y));
        out[name] = frame;
    }
    return out;
}

// Gives false for a picture without pixels, so an unreadable image counts as empty.
bool anyPixel(const assetgen::Image& img, bool (*test)(assetgen::Rgba)) {
    for (const assetgen::Rgba& p : img.pixels())
        if (test(p)) return true;
    return false;
}
bool visible(assetgen::Rgba p) {
    return p.a > 0;
}
// Sums the channels and ignores alpha: (16,16,16) makes 48 and is still dark, (17,16,16) is lit.
// The margin leaves room for a background that is nearly black.
bool lit(assetgen::Rgba p) {
    return p.r + p.g + p.b > 48;
}

}  // namespace

TEST(AssetPack, EveryAssetTheGameNamesIsFound) {
    int bosses = bossCount();
    // Stops here because a count of 0 or -1 would shorten the name list and let missing boss
    // pictures pass.
    ASSERT_GT(bosses, 0) << "Resources/HD/Data/BossTitle.csv is missing";
    std::vector<std::string> names = pictureNames(bosses);
    // Each sheet is two files, the descriptor and its texture, and both must be found.
    for (const EffectSheet& e : effectCatalogue()) {
        names.push_back(std::string(e.baseName) + ".plist");
        names.push_back(std::string(e.baseName) + ".png");
    }
    for (const char* s :
         {"Monster.plist", "Player.plist", "Priest.plist", "LevelUp.fnt", "LevelUp_En.fnt"})
        names.push_back(s);
    for (const std::string& s : soundNames()) names.push_back(s);
    for (const std::string& s : musicNames()) names.push_back(s);
    std::vector<std::string> missing;
    // Collects the failures first, so one run names all missing files at once.
    for (const std::string& n : names)
        if (findAsset(n).empty()) missing.push_back(n);
    EXPECT_TRUE(missing.empty()) << "missing:" << joined(missing);
}

TEST(AssetPack, NoFileNameIsInTwoSearchPaths) {
    // The game takes the first folder that has a name; a second copy would be
    // dead at best and the wrong picture at worst.
    std::map<std::string, std::string> seen;
    std::vector<std::string> twice;
    for (const std::string& dir : searchPaths()) {
        fs::path folder = fs::path(resourceDir()) / dir;
        if (!fs::is_directory(folder)) continue;
        for (const auto& e : fs::directory_iterator(folder)) {
            if (!e.is_regular_file()) continue;
            std::string name = e.path().filename().string();
            const auto [first, fresh] = seen.emplace(name, dir);
            if (!fresh) {
                std::string where = name;
                where.append(" (").append(first->second).append(", ").append(dir).append(")");
                twice.push_back(where);
            }
        }
    }
    EXPECT_TRUE(twice.empty()) << "in two folders:" << joined(twice);
}

TEST(AssetPack, EffectSheetsHoldExactlyTheCatalogueFramesAndNoneIsEmpty) {
    for (const EffectSheet& e : effectCatalogue()) {
        std::vector<std::string> expected;
        expected.reserve(e.frames);
        for (int i = 0; i < e.frames; ++i)
            expected.push_back(std::string(e.baseName) + "_" + std::to_string(i) + ".png");
        for (const auto& [name, frame] : checkSheet(e.baseName, expected)) {
            if (e.normalBlend) {
                EXPECT_TRUE(anyPixel(frame, visible)) << name << " is empty";
            } else {
                // Additive: drawn on black, so the corners add nothing.
                EXPECT_TRUE(anyPixel(frame, lit)) << name << " is empty";
                for (auto [x, y] : {std::pair{0, 0}, {frame.width() - 1, frame.height() - 1}})
                    EXPECT_FALSE(lit(frame.at(x, y))) << name << " is not on black";
            }
        }
    }
}

TEST(AssetPack, CharacterSheetsHoldEveryFrameTheGameNames) {
    for (const auto& [name, frame] : checkSheet("Monster", monsterFrames())) {
        EXPECT_TRUE(anyPixel(frame, visible)) << name << " is empty";
        // A figure cut by its frame shows colour on the border; only the dark
        // outline may touch it.
        int cut = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                bool border = x == 0 || y == 0 || x == frame.width() - 1 || y == frame.height() - 1;
                assetgen::Rgba p = frame.at(x, y);
                // Transparent pixels are passed over whatever their colour. The limit separates
                // outline from figure: (60,60,60) sums to 180 and is accepted, (61,60,60) counts
                // as a cut.
                if (border && p.a > 0 && p.r + p.g + p.b > 180) ++cut;
            }
        EXPECT_EQ(cut, 0) << name << " is cut by its frame";
    }
    for (const auto& [name, frame] : checkSheet("Player", playerFrames()))
        EXPECT_TRUE(anyPixel(frame, visible)) << name << " is empty";
    // This sheet has no list of expected frames, so one frame is enough. A missing file also
    // fails, as the reader then returns a Plist without frames.
    Plist priest = readPlist(findAsset("Priest.plist"));
    EXPECT_FALSE(priest.frames.empty());
}

TEST(AssetPack, MagicIconsFadeOutBeforeTheirEdge) {
    for (int id = 0; id < 20; ++id) {
        const std::string name = "EffectBtnImage_" + std::to_string(id) + ".png";
        assetgen::Image icon = assetgen::readPng(findAsset(name));
        // An icon that failed to load has no border pixels and would pass with a cut of 0, so its
        // size is checked first.
        ASSERT_GT(icon.width(), 0) << name;
        int cut = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x) {
                bool border = x == 0 || y == 0 || x == icon.width() - 1 || y == icon.height() - 1;
                // Stricter than the monster check: even a faint pixel on the border counts,
                // because these icons have to fade out fully inside the picture.
                if (border && icon.at(x, y).a > 0) ++cut;
            }
        EXPECT_EQ(cut, 0) << name << " is cut by its picture's edge";
    }
}

TEST(AssetPack, LevelUpFontHasAGlyphForEveryCharacterOfTheTexts) {
    std::set<char32_t> needed;
    // Printable ASCII, 32 to 126, is required whether or not a text uses it.
    for (char32_t c = 32; c < 127; ++c) needed.insert(c);
    // The server's message table counts whole: every character of the file.
    std::vector<std::string> sources = {sourceResourceDir() + "/HD/Localized_ja",
                                        sourceResourceDir() + "/HD/Localized_en",
                                        GRAZ_SERVER_MESSAGES};
    // Takes in each table of the data folder by its extension, so a new CSV file is covered
    // without a change here.
    for (const auto& e : fs::directory_iterator(sourceResourceDir() + "/HD/Data"))
        if (e.path().extension() == ".csv") sources.push_back(e.path().string());
    for (const std::string& s : sources) {
        std::string text = readFile(s);
        // An unreadable file would contribute no characters and make the test pass with less
        // checked.
        ASSERT_FALSE(text.empty()) << s << " is missing";
        std::set<char32_t> chars = charactersOf(text);
        needed.insert(chars.begin(), chars.end());
    }
    Fnt font = readFnt(findAsset("LevelUp.fnt"));
    ASSERT_TRUE(font.ok);
    std::vector<std::string> missing;
    for (char32_t c : needed)
        if (!font.chars.count(c)) missing.push_back("U+" + std::to_string(uint32_t(c)));
    EXPECT_TRUE(missing.empty()) << "no glyph for" << joined(missing);
    // The common kanji (level 1 of the standard set: 2,965, from 亜 to 腕), the
    // marks of Japanese texts and the replacement mark.
    int kanji = 0;
    // Each comparison adds 0 or 1, which counts the glyphs in the main block of CJK ideographs.
    // The total is a lower bound, so further kanji are welcome.
    for (const auto& [c, g] : font.chars) kanji += c >= 0x4E00 && c <= 0x9FFF;
    EXPECT_GE(kanji, 2965);
    for (char32_t c : std::u32string(U"亜腕違分試招「」『』、。！？ー〜・…々\uFFFD"))
        EXPECT_TRUE(font.chars.count(c)) << "U+" << std::hex << uint32_t(c);
}

TEST(AssetPack, FontsAreCompleteBitmapFontsWithTheirPages) {
    for (const char* name : {"LevelUp.fnt", "LevelUp_Small.fnt", "LevelUp_En.fnt"}) {
        std::string path = findAsset(name);
        Fnt font = readFnt(path);
        ASSERT_TRUE(font.ok) << name;
        EXPECT_EQ(font.declaredChars, int(font.chars.size())) << name;
        ASSERT_EQ(int(font.pageFiles.size()), font.pages) << name;
        for (const std::string& page : font.pageFiles) {
            PngSize size = pngSize((fs::path(path).parent_path() / page).string());
            EXPECT_EQ(size.width, font.scaleW) << page;
            EXPECT_EQ(size.height, font.scaleH) << page;
        }
        for (char32_t c = 33; c < 127; ++c) {
            ASSERT_TRUE(font.chars.count(c)) << name << " lacks ASCII " << char(c);
            const FntChar& g = font.chars[c];
            EXPECT_TRUE(g.w > 0 && g.h > 0 && g.x + g.w <= font.scaleW &&
                        g.y + g.h <= font.scaleH && g.page < font.pages)
                << name << " glyph " << char(c);
        }
        EXPECT_TRUE(font.chars.count(' ')) << name;
    }
}

TEST(AssetPack, SoundEffectsAreAudible44kHzPcm) {
    for (const std::string& name : soundNames()) {
        Wav w = readWav(findAsset(name));
        ASSERT_TRUE(w.ok) << name;
        EXPECT_EQ(w.sampleRate, 44100) << name;
        EXPECT_EQ(w.bits, 16) << name;
        int peak = 0;
        // Widened to int before abs, since the magnitude of -32768 does not fit in 16 bits.
        for (int16_t s : w.samples) peak = std::max(peak, std::abs(int(s)));
        // About a quarter of the full 16-bit range of 32767.
        EXPECT_GT(peak, 8000) << name << " is nearly silent";
        // Samples are interleaved, so dividing by the channel count gives sample frames; the limit
        // is 132300 of them, or three seconds.
        EXPECT_LT(w.samples.size() / w.channels, 44100u * 3) << name << " is too long for a cue";
    }
}

namespace {
// Decodes an MP3 with the audio library the game plays it with; the left
// channel, empty when it cannot be decoded.
std::vector<int16_t> decodeLeft(const std::string& path) {
    // The mixer converts the sound to the format of the open device, so Mix_OpenAudio must have
    // succeeded before this call.
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return {};
    const int16_t* s = reinterpret_cast<const int16_t*>(chunk->abuf);
    // Four bytes make one stereo frame of two 16-bit samples, which matches the format the test
    // below opens. Left samples sit at the even indices.
    std::vector<int16_t> left(chunk->alen / 4);
    for (size_t i = 0; i < left.size(); ++i) left[i] = s[2 * i];
    // The chunk owns the buffer that s points into, so it is freed after the copy.
    Mix_FreeChunk(chunk);
    return left;
}
}  // namespace

TEST(AssetPack, MusicLoopsLast20To60SecondsAndJoinWithoutAClick) {
    // Must be set before SDL_Init, which picks the driver. The dummy driver lets the test run on a
    // machine without a sound device.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    // Sixteen-bit stereo at 44100 Hz is what decodeLeft and the length calculation below take for
    // granted; change them together.
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    for (const std::string& name : musicNames()) {
        std::string path = findAsset(name);
        // A missing file also gets past this check, as "" does not start with ID3; the empty
        // decode below catches it.
        EXPECT_NE(readFile(path).compare(0, 3, "ID3"), 0) << name << " carries an ID3 tag";
        std::vector<int16_t> s = decodeLeft(path);
        ASSERT_FALSE(s.empty()) << name << ": " << Mix_GetError();
        double seconds = s.size() / 44100.0;
        EXPECT_GE(seconds, 20.0) << name;
        EXPECT_LE(seconds, 60.0) << name;
        // From the last sample back to the first: far below the steps the
        // music itself takes, so the loop point does not click.
        int steepest = 0;
        // Finds the largest jump between neighbouring samples, which serves as the track's own
        // measure of a normal step.
        for (size_t i = 1; i < s.size(); ++i)
            steepest = std::max(steepest, std::abs(s[i] - s[i - 1]));
        // With a steepest step of 8000, the jump across the loop point has to stay below 1000. A
        // silent track fails as well, because 0 is not less than 0.
        EXPECT_LT(std::abs(s.front() - s.back()), steepest / 8) << name;
    }
    // Shut down in reverse order of the setup, the device before the libraries.
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
}
