// Localized texts and the string helpers.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "GameSession.h"
#include "GameUtility.h"
#include "LocalizedString.h"
#include "engine/platform/Device.h"

namespace {
TEST(LocalizedTextTest, ReaderRules) {
    auto entries = parseLocalizedText(
        "\"PLAIN\" = \"Hello\";\n"
        "  \"SPACED\"   =   \"  padded  \";\t\n"
        "\"LOOSE\" = \"kept\" ;\n"
        "\"BREAK\" = \"one\\ntwo\";\n"
        "\"LINK\" = \"see http://example.org\";\n"
        "/* \"COMMENT\" = \"x\"; */\n"
        "\"NOEQUALS\" \"x\";\n"
        "\"TWICE\" = \"first\";\n"
        "\"TWICE\" = \"second\";\n"
        "\"EQ\" = \"a=b\";\n"
        "BARE=text\n"
        "\"MULTI\" = \"start\n"
        "continued\";\n");
    EXPECT_EQ(entries["PLAIN"], "Hello");
    // Blanks outside the quotes are dropped, while those inside belong to the text.
    EXPECT_EQ(entries["SPACED"], "  padded  ");
    // The closing quote is removed only when the semicolon follows it directly. With a space
    // between them, the quote and the space become part of the text.
    EXPECT_EQ(entries["LOOSE"], "kept\" ") << "the quote before a spaced ; stays";
    // The file holds a backslash and an n, which the reader turns into a real line break.
    EXPECT_EQ(entries["BREAK"], "one\ntwo");
    // The first entry wins, so a repeated key further down has no effect.
    EXPECT_EQ(entries["TWICE"], "first");
    // The line is split at its first equals sign, so the text may contain more of them.
    EXPECT_EQ(entries["EQ"], "a=b");
    EXPECT_EQ(entries["MULTI"], "start") << "only the first line of an entry counts";
    // The // in a web address counts too, so an entry whose text holds a full link is lost
    // entirely. Absent keys are checked with count(), because the [] operator would add them with
    // an empty text.
    EXPECT_EQ(entries.count("LINK"), 0u) << "a line with // is a comment";
    EXPECT_EQ(entries.count("COMMENT"), 0u);
    EXPECT_EQ(entries.count("NOEQUALS"), 0u);
    // The reader takes the character before the equals sign for the closing quote, so BARE without
    // quotes is stored as BAR.
    EXPECT_EQ(entries["BAR"], "text") << "the character before = is dropped";
}

class LocalizedFilesTest : public GameSession {
  protected:
    static std::map<std::string, std::string> entriesOf(const char* file) {
        // Reads the file from the source tree. If it cannot be opened, the contents are empty and
        // the key checks fail for want of any text.
        std::ifstream in(std::string(GRAZ_SOURCE_DIR) + "/Resources/HD/" + file);
        std::stringstream contents;
        contents << in.rdbuf();
        return parseLocalizedText(contents.str());
    }
    // Every key the game's code asks for by a literal (comment lines aside).
    static std::set<std::string> keysInCode() {
        // The pattern ends with the opening quote, so only calls with a literal key are found.
        // Keys passed in variables must be listed by hand in the test below.
        const std::string call = "LocalizedString(\"";
        std::set<std::string> keys;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(
                 std::string(GRAZ_SOURCE_DIR) + "/Classes")) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) {
                std::size_t code = line.find_first_not_of(" \t");
                // Skips blank lines and lines that begin with //. A comment behind code on the
                // same line is still searched.
                if (code == std::string::npos || line.compare(code, 2, "//") == 0) continue;
                // Continues one character past each match, so several calls on one line are all
                // collected.
                for (std::size_t at = line.find(call); at != std::string::npos;
                     at = line.find(call, at + 1)) {
                    std::size_t start = at + call.size();
                    // The key runs from just behind the opening quote up to the next quote.
                    keys.insert(line.substr(start, line.find('"', start) - start));
                }
            }
        }
        return keys;
    }
};

TEST_F(LocalizedFilesTest, BothLanguagesHaveEveryKeyWithText) {
    auto english = entriesOf("Localized_en");
    auto japanese = entriesOf("Localized_ja");
    std::set<std::string> keys = keysInCode();
    // Keys the screens build from formats or pass through variables.
    for (int id = 0; id < 20; ++id) keys.insert("EFFECT_NAME_" + std::to_string(id));
    for (const char* key : {"DATA_UNREADABLE_ALERT",
                            "DATA_LOCKED_ALERT",
                            "DATA_NOT_A_FILE_ALERT",
                            "DATA_WRITE_FAILED_ALERT",
                            "DATA_MISSING_RESTORED_ALERT",
                            "DATA_OTHER_KEY_RESTORED_ALERT",
                            "SAVE_FAILED_ALERT",
                            "SAVE_LOCKED_ALERT",
                            "LOCAL_PUSH",
                            "STATE_TITLE_EXP",
                            "STATE_TITLE_TOTAL_EXP",
                            "STATE_TITLE_TOTAL_EARN",
                            "TUTORIAL_ALERT_FIRST",
                            "TUTORIAL_ALERT_SECOND",
                            "TUTORIAL_ALERT_FOURTH",
                            "TWEET_MAIN_PRE",
                            "TWEET_MAIN_SU",
                            "TWEET_UNLOCK_PRE",
                            "TWEET_UNLOCK_SU",
                            "TWEET_LEVEL_PRE",
                            "TWEET_LEVEL_SU",
                            "MENU_SETTING_EFFECT_OFF",
                            "MENU_SETTING_EFFECT_ON",
                            "MENU_SETTING_EFFECT_AUTO",
                            "MENU_RECCOMEND_HXAPP_DL_PREFIX",
                            "MENU_RECCOMEND_HXAPP_DL_SUFIX",
                            "MENU_RECCOMEND_HXAPP_DL_ALERT_PREFIX",
                            "MENU_RECCOMEND_HXAPP_DL_ALERT_SUFIX",
                            "INVITATION_ID_PRESENT_GET_PRE",
                            "INVITATION_ID_PRESENT_GET_SU"}) {
        keys.insert(key);
    }
    for (const auto& key : keys) {
        EXPECT_FALSE(english[key].empty()) << key << " in Localized_en";
        EXPECT_FALSE(japanese[key].empty()) << key << " in Localized_ja";
    }
    std::set<std::string> englishKeys, japaneseKeys;
    for (const auto& [key, text] : english) englishKeys.insert(key);
    for (const auto& [key, text] : japanese) japaneseKeys.insert(key);
    EXPECT_EQ(englishKeys, japaneseKeys) << "the two files hold the same keys";
}

// The level post pays a fever (levelUpTweetAfter), not a jewel.
TEST_F(LocalizedFilesTest, LevelPostPromptNamesTheFeverItGives) {
    struct Case {
        const char* file;
        const char* promises;
        const char* notPromised;
    };
    // Each language must name the fever and must not name the jewel, so a prompt that promises
    // both fails as well.
    for (const Case& c : {Case{"Localized_en", "30-second fever", "jewel"},
                          Case{"Localized_ja", "30秒間のフィーバー", "ジュエル"}}) {
        const std::string text = entriesOf(c.file)["TWEET_LEVEL_ALERT"];
        EXPECT_NE(text.find(c.promises), std::string::npos) << c.file << ": " << text;
        EXPECT_EQ(text.find(c.notPromised), std::string::npos) << c.file << ": " << text;
    }
}

TEST_F(LocalizedFilesTest, LookupFallsBackToTheKey) {
    engine::Device::setCurrentLanguage(engine::LanguageType::English);
    EXPECT_STREQ(LocalizedString("MENU_CLOSE", nullptr), "Close");
    // A missing text shows its key on screen, so callers get a usable string and never a null
    // pointer for it.
    EXPECT_STREQ(LocalizedString("NO_SUCH_KEY", nullptr), "NO_SUCH_KEY");
}

TEST_F(LocalizedFilesTest, LanguagesWithoutTheirOwnFileReadTheEnglishOne) {
    engine::Device::setCurrentLanguage(engine::LanguageType::French);
    EXPECT_STREQ(LocalizedString("MENU_CLOSE", nullptr), "Close");
    // The language is global, so it is set back for whatever runs next.
    engine::Device::setCurrentLanguage(engine::LanguageType::English);
}

TEST(StringHelperTest, UrlEncodeKeepsOnlyUnreservedBytes) {
    EXPECT_EQ(GameUtility::urlEncode("Az09-._~"), "Az09-._~");
    // A space becomes %20 and not a plus sign, and the hex digits are upper case.
    EXPECT_EQ(GameUtility::urlEncode("a b\nc"), "a%20b%0Ac");
    EXPECT_EQ(GameUtility::urlEncode("x&y=z/"), "x%26y%3Dz%2F");
    // One Japanese character is three bytes in UTF-8, and each byte is escaped on its own. The
    // bytes are above 0x7F, so code that formats them as signed values would print extra F digits.
    EXPECT_EQ(GameUtility::urlEncode("\xE3\x81\x82"), "%E3%81%82");
}

TEST(StringHelperTest, DigitGroupingByThreesFromTheRight) {
    // The pairs sit at the group borders: 999 and 1000 show where the first comma appears, and
    // 100000 shows that a full leading group gets no comma in front. Empty text stays empty.
    const std::pair<const char*, const char*> cases[] = {{"0", "0"},
                                                         {"999", "999"},
                                                         {"1000", "1,000"},
                                                         {"100000", "100,000"},
                                                         {"1234567", "1,234,567"},
                                                         {"", ""}};
    for (const auto& [number, grouped] : cases) {
        EXPECT_EQ(GameUtility::numStringAddComma(number), grouped) << number;
    }
}

TEST(StringHelperTest, LanguageCode) {
    using L = engine::LanguageType;
    // Dutch and Other stand for the languages without a code of their own, which are reported as
    // English.
    const std::pair<L, const char*> cases[] = {
        {L::Japanese, "ja"}, {L::English, "en"},   {L::Chinese, "zh"},    {L::French, "fr"},
        {L::Italian, "it"},  {L::German, "de"},    {L::Spanish, "es"},    {L::Russian, "ru"},
        {L::Korean, "ko"},   {L::Hungarian, "hu"}, {L::Portuguese, "pt"}, {L::Arabic, "ar"},
        {L::Dutch, "en"},    {L::Other, "en"},
    };
    for (const auto& [language, code] : cases) {
        engine::Device::setCurrentLanguage(language);
        EXPECT_EQ(GameUtility::getCurrentLanguageStr(), code);
    }
    engine::Device::setCurrentLanguage(L::English);
}
}  // namespace
