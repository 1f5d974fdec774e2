// The generator itself: reproducible output, a clear stop on a missing font,
// and music loops that join without a jump.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "PackLocation.h"
#include "PackReaders.h"
#include "audio/Sounds.h"

using namespace packtest;
namespace fs = std::filesystem;

namespace {
struct GeneratorRun {
    int status;
    std::string output;
};
GeneratorRun runGenerator(const std::string& args) {
    std::string command = std::string(ASSETGEN_EXE) + " " + args + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    GeneratorRun r{-1, ""};
    if (!p) return r;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p)) r.output += buffer;
    r.status = pclose(p);
    return r;
}
fs::path scratchDir(const char* name) {
    fs::path dir = fs::temp_directory_path() / (std::string(name) + std::to_string(getpid()));
    fs::remove_all(dir);
    return dir;
}
}  // namespace

TEST(AssetGenerator, SameSourceGivesByteIdenticalFiles) {
    fs::path out = scratchDir("assetgen_again_");
    GeneratorRun r =
        runGenerator("--out " + out.string() + " --data " + sourceResourceDir() + " --threads 3");
    ASSERT_EQ(r.status, 0) << r.output;
    int compared = 0;
    for (const auto& e : fs::recursive_directory_iterator(out)) {
        if (!e.is_regular_file()) continue;
        fs::path rel = fs::relative(e.path(), out);
        ASSERT_EQ(readFile(e.path().string()), readFile((fs::path(resourceDir()) / rel).string()))
            << rel << " differs from the build's copy";
        ++compared;
    }
    EXPECT_GT(compared, 200);
    fs::remove_all(out);
}

TEST(AssetGenerator, MissingFontStopsWithOneLineNamingThePackage) {
    fs::path out = scratchDir("assetgen_nofont_");
    GeneratorRun r = runGenerator("--out " + out.string() + " --data " + sourceResourceDir() +
                                  " --font /nonexistent/VL-Gothic-Regular.ttf");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("fonts-vlgothic"), std::string::npos) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_FALSE(fs::exists(out / "HD" / "Font" / "LevelUp.fnt"));
    fs::remove_all(out);
}

TEST(AssetGenerator, MusicLoopsJoinWithoutAJump) {
    for (const assetgen::audio::MusicEntry& e : assetgen::audio::musicTable()) {
        assetgen::audio::Track t = e.make();
        ASSERT_TRUE(t.stereo()) << e.name;
        for (const std::vector<float>* ch : {&t.left(), &t.right()}) {
            const std::vector<float>& s = *ch;
            float typical = 0;
            for (size_t i = 1; i < s.size(); ++i)
                typical = std::max(typical, std::abs(s[i] - s[i - 1]));
            // The step from the last sample back to the first is no larger
            // than the ordinary steps inside the music.
            EXPECT_LE(std::abs(s.front() - s.back()), typical) << e.name;
            EXPECT_LT(std::abs(s.front()), 0.05f) << e.name;
        }
    }
}
