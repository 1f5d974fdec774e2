// The generator itself: reproducible output and a clear stop on a missing font.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "PackLocation.h"
#include "PackReaders.h"

using namespace packtest;
namespace fs = std::filesystem;

namespace {
struct GeneratorRun {
    int status;
    std::string output;
};
// Standard error is merged into the output, as popen captures just standard output and the failure
// tests count lines across both. If the command cannot be started, the status stays -1 with empty
// output.
GeneratorRun runGenerator(const std::string& args) {
    std::string command = std::string(ASSETGEN_EXE) + " " + args + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    GeneratorRun r{-1, ""};
    if (!p) return r;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p)) r.output += buffer;
    // Waits for the generator to end. The value is a wait status rather than the plain exit code,
    // so compare it with zero only.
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
    // The result is compared with the build's copy, so the thread count given here must not
    // influence a single byte.
    GeneratorRun r = runGenerator("--out " + out.string() + " --data " + sourceResourceDir() +
                                  " --messages " + GRAZ_SERVER_MESSAGES + " --threads 3");
    ASSERT_EQ(r.status, 0) << r.output;
    int compared = 0;
    for (const auto& e : fs::recursive_directory_iterator(out)) {
        if (!e.is_regular_file()) continue;
        fs::path rel = fs::relative(e.path(), out);
        // Files are paired by their path below the output folder. One that the build lacks reads
        // as "" and so differs from any file with content.
        ASSERT_EQ(readFile(e.path().string()), readFile((fs::path(resourceDir()) / rel).string()))
            << rel << " differs from the build's copy";
        ++compared;
    }
    // Without a minimum, an almost empty output folder would pass, since the loop would have
    // little or nothing to compare.
    EXPECT_GT(compared, 200);
    fs::remove_all(out);
}

TEST(AssetGenerator, MissingFontStopsWithOneLineNamingThePackage) {
    fs::path out = scratchDir("assetgen_nofont_");
    GeneratorRun r =
        runGenerator("--out " + out.string() + " --data " + sourceResourceDir() + " --messages " +
                     GRAZ_SERVER_MESSAGES + " --font /nonexistent/VL-Gothic-Regular.ttf");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("fonts-vlgothic"), std::string::npos) << r.output;
    // Exactly one line end in the combined output: neither a usage text nor a progress message may
    // come along with the error.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    // The run has to stop before this font is written, so a failed run does not leave it looking
    // finished.
    EXPECT_FALSE(fs::exists(out / "HD" / "Font" / "LevelUp.fnt"));
    fs::remove_all(out);
}

TEST(AssetGenerator, UnreadableServerMessagesStopWithOneLineNamingTheFile) {
    fs::path out = scratchDir("assetgen_nomessages_");
    // No font is named here, so the unreadable message file is the sole bad argument.
    GeneratorRun r = runGenerator("--out " + out.string() + " --data " + sourceResourceDir() +
                                  " --messages /nonexistent/Messages.cpp");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("/nonexistent/Messages.cpp"), std::string::npos) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_FALSE(fs::exists(out / "HD" / "Font" / "LevelUp.fnt"));
    fs::remove_all(out);
}
