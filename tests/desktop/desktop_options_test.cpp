#include <gtest/gtest.h>

#include "DesktopOptions.h"

using desktop::parseDesktopOptions;

namespace {

desktop::DesktopOptions parsed(const std::vector<std::string>& args) {
    auto result = parseDesktopOptions(args, {});
    EXPECT_TRUE(result.options) << result.error;
    return result.options.value_or(desktop::DesktopOptions{});
}

TEST(DesktopOptions, FlagsSetLanguagePlatformWindowAndFolders) {
    auto o = parsed({"--lang", "en", "--platform", "ios", "--window", "320x568", "--data-dir",
                     "/tmp/d", "--headless", "--seconds", "2.5", "--screenshot", "/tmp/s.png"});
    EXPECT_EQ(o.language, engine::LanguageType::English);
    EXPECT_EQ(o.platform, engine::Platform::IPhone);
    EXPECT_EQ(o.windowWidth, 320);
    EXPECT_EQ(o.windowHeight, 568);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.screenshot, "/tmp/s.png");
}

TEST(DesktopOptions, ScriptRecordAndSeed) {
    auto scripted = parsed({"--headless", "--script", "play.txt", "--seed", "4294967295"});
    EXPECT_EQ(scripted.script, "play.txt");
    // 4294967295 is 2^32 - 1, the largest seed accepted; the refused list below holds the next
    // number up.
    EXPECT_EQ(scripted.seed, 4294967295u);
    auto recorded = parsed({"--record", "out.txt"});
    EXPECT_EQ(recorded.record, "out.txt");
    // The seed stays empty without --seed, so "no seed given" differs from seed 0.
    EXPECT_FALSE(recorded.seed);
}

TEST(DesktopOptions, LangTakesEveryLanguageCodeOfTheEngine) {
    EXPECT_EQ(parsed({"--lang", "ko"}).language, engine::LanguageType::Korean);
    EXPECT_EQ(parsed({"--lang", "ar"}).language, engine::LanguageType::Arabic);
    EXPECT_EQ(parsed({"--lang", "fr"}).language, engine::LanguageType::French);
}

TEST(DesktopOptions, DefaultsAreJapaneseAndroidAtTwiceTheDesignSize) {
    auto o = parsed({});
    EXPECT_EQ(o.language, engine::LanguageType::Japanese);
    EXPECT_EQ(o.platform, engine::Platform::Android);
    EXPECT_EQ(o.windowWidth, 640);
    EXPECT_EQ(o.windowHeight, 1136);
}

TEST(DesktopOptions, BadInputIsRefusedWithAReason) {
    // Some entries are bad only in combination: --screenshot passes above together with --headless
    // but is refused alone, while --record passes alone but is refused with --headless or
    // --script.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--lang"},
        {"--lang", "xx"},
        {"--window", "640"},
        {"--window", "9x9"},
        {"--window", "640x1136px"},
        {"--seconds", "-1"},
        {"--platform", "x"},
        {"--screenshot", "a.png"},
        {"--seed", "-1"},
        {"--seed", "4294967296"},
        {"--seed", "12x"},
        {"--headless", "--record", "r.txt"},
        {"--script", "s.txt", "--record", "r.txt"},
        {"--headless", "--script", "s.txt", "--screenshot", "a.png"},
    };
    for (const auto& args : bad) {
        auto result = parseDesktopOptions(args, {});
        EXPECT_FALSE(result.options) << args[0];
        EXPECT_FALSE(result.error.empty()) << args[0];
    }
}

}  // namespace
