// What the generator reads from the game data: the boss count and the
// characters that need glyphs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "GameData.h"
#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace {
// The process id keeps test processes running at the same time out of each other's folders, and
// the removal clears what an earlier run with the same id left. HD/Data is created here because
// opening an output file does not create its folders.
fs::path fixture(const char* name) {
    fs::path dir = fs::temp_directory_path() / (std::string(name) + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "HD" / "Data");
    return dir;
}
void write(const fs::path& file, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the generator's code reads it.
    std::ofstream(file) << text;
}
}  // namespace

TEST(AssetGameData, BossCountIsTheNumberOfNonEmptyLinesOfBossTitle) {
    fs::path root = fixture("assetgen_data_");
    write(root / "HD" / "Data" / "BossTitle.csv",
          "1,Slime King,スライム王\r\n2,Bat Lord,コウモリ公\r\n\r\n3,Dragon,竜\n\n");
    assetgen::GameData data = assetgen::readGameData(root.string());
    // The text has five lines, one holding just a carriage return and one empty, which leaves
    // three.
    EXPECT_EQ(data.bossCount, 3);
    EXPECT_TRUE(data.textCharacters.count(U'竜'));
    EXPECT_FALSE(data.textCharacters.count(U'\r'));
    fs::remove_all(root);
}

TEST(AssetGameData, MissingBossTitleFallsBackTo20AndSaysSo) {
    fs::path root = fixture("assetgen_nodata_");
    write(root / "HD" / "Localized_ja", "\"OK\" = \"はい\";\n");
    std::vector<std::string> lines;
    engine::LogSink old = engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    assetgen::GameData data = assetgen::readGameData(root.string());
    // The old sink goes back before the first check: the lambda refers to the local lines, and a
    // failing ASSERT would leave the test with it still installed.
    engine::setLogSink(old);
    EXPECT_EQ(data.bossCount, 20);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("BossTitle.csv"), std::string::npos) << lines[0];
    // The texts that do exist still decide the glyphs.
    EXPECT_TRUE(data.textCharacters.count(U'は'));
    fs::remove_all(root);
}

TEST(AssetGameData, StringLiteralsGiveTheirCharactersAndNothingElse) {
    const struct {
        const char* source;
        std::u32string expected;
    } cases[] = {
        {"const char* a = \"違う\";", U"違う"},
        {"// \"鬱\" in a comment\nf(\"x\");", U"x"},
        {"/* \"鬱\" */ g(\"y\\\"z\");", U"\"yz"},  // an escaped quote stays in
        {"char c = '\"'; h(\"w\\n\");", U"w"},     // a quote character; \n draws nothing
        {"int n = 0;", U""},
    };
    for (const auto& c : cases) {
        // Compared as sets, so order and repeats do not matter: y"z and "yz are equal.
        std::set<char32_t> expected(c.expected.begin(), c.expected.end());
        EXPECT_EQ(assetgen::stringLiteralCharacters(c.source), expected) << c.source;
    }
}
