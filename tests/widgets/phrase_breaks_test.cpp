// Japanese lines break between phrases: every shipped Japanese text, laid out
// at the widths the screens give their labels, starts each new line at a
// phrase of the table made with the assets, unless the phrase alone is wider
// than the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "LocalizedString.h"
#include "TestDriver.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/PhraseBreaks.h"
#include "engine/scene/Director.h"

namespace {

class PhraseBreaksTest : public ::testing::Test {
  protected:
    PhraseBreaksTest() : driver(options()) {
        engine::FileUtils::getInstance().setSearchPaths({"HD", "HD/Data", "HD/Font"});
        engine::Director::getInstance().setContentScaleFactor(2.f);
        auto text = engine::FileUtils::getInstance().getContents("PhraseBreaks_ja");
        EXPECT_TRUE(text) << "the asset pack has no phrase table";
        table = engine::PhraseBreaks::parse(text ? *text : "");
        engine::PhraseBreaks::install(table);
    }
    ~PhraseBreaksTest() override { engine::PhraseBreaks::install(nullptr); }

    static test::Driver::Options options() {
        test::Driver::Options o;
        o.resourceRoot = GRAZ_RESOURCE_DIR;
        return o;
    }

    // The lines `text` takes at `width` label points.
    static std::vector<std::u32string> linesAt(const std::string& text, float width) {
        auto* label = engine::LabelBMFont::create(text, "LevelUp.fnt", width);
        std::vector<std::u32string> lines;
        for (const std::string& line : label->getLines()) {
            std::vector<char32_t> chars = engine::decodeUtf8(line);
            lines.emplace_back(chars.begin(), chars.end());
        }
        return lines;
    }

    static float widthOf(const std::u32string& text) {
        return engine::LabelBMFont::create(engine::encodeUtf8({text.begin(), text.end()}),
                                           "LevelUp.fnt")
            ->getContentSize()
            .width;
    }

    test::Driver driver;
    std::shared_ptr<const engine::PhraseBreaks> table;
};

std::u32string u32(const std::string& text) {
    std::vector<char32_t> chars = engine::decodeUtf8(text);
    return {chars.begin(), chars.end()};
}

// Label widths of the screens, in label points (box width / label scale): the
// alert, list rows and settings rows, boss rows, descriptions, the takeover
// screen's caution, the settings grid's captions.
constexpr float kScreenWidths[] = {224.f / 0.9f, 240.f, 220.f,        200.f,
                                   159.5f,       261.f, 300.f / 0.9f, 70.f / 0.76f};

TEST_F(PhraseBreaksTest, EveryShippedJapaneseTextBreaksOnlyBetweenPhrases) {
    auto localized = engine::FileUtils::getInstance().getContents("Localized_ja");
    ASSERT_TRUE(localized);
    int paragraphs = 0;
    for (const auto& [key, text] : parseLocalizedText(*localized)) {
        size_t start = 0;
        for (size_t end; start <= text.size(); start = end + 1) {
            end = std::min(text.find('\n', start), text.size());
            const std::u32string paragraph = u32(text.substr(start, end - start));
            if (paragraph.size() < 2 || std::none_of(paragraph.begin(), paragraph.end(),
                                                     [](char32_t c) { return c >= 0x3000; }))
                continue;
            const std::vector<std::u32string> phrases = table->phrasesOf(paragraph);
            ASSERT_FALSE(phrases.empty()) << key << " has no phrases in the table";
            ++paragraphs;
            std::vector<size_t> starts;  // where each phrase starts
            size_t at = 0;
            for (const auto& phrase : phrases) starts.push_back(at), at += phrase.size();
            for (float width : kScreenWidths) {
                const std::vector<std::u32string> lines =
                    linesAt(engine::encodeUtf8({paragraph.begin(), paragraph.end()}), width);
                size_t pos = 0;
                for (size_t i = 0; i + 1 < lines.size(); ++i) {
                    pos = paragraph.find(lines[i], pos) + lines[i].size();
                    while (pos < paragraph.size() && paragraph[pos] == U' ') ++pos;
                    // The phrase the break falls in.
                    size_t p = 0;
                    while (p + 1 < starts.size() && starts[p + 1] <= pos) ++p;
                    if (starts[p] == pos) continue;
                    EXPECT_GT(widthOf(phrases[p]), width)
                        << key << " breaks inside \""
                        << engine::encodeUtf8({phrases[p].begin(), phrases[p].end()})
                        << "\" at width " << width;
                }
            }
        }
    }
    EXPECT_GT(paragraphs, 50);
}

TEST_F(PhraseBreaksTest, PhrasesKeepWordsWhole) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"新しいモンスターを仲間にできるよ！", "仲間に"},
        {"30秒間のフィーバーを始めますか？", "フィーバーを"},
        {"ショップで手に入れよう！", "入れよう！"},
        {"この設定ではセーブデータを読み込めません。", "読み込めません。"},
    };
    for (const auto& [text, phrase] : cases) {
        const std::vector<std::u32string> phrases = table->phrasesOf(u32(text));
        EXPECT_NE(std::find(phrases.begin(), phrases.end(), u32(phrase)), phrases.end())
            << text << " lacks the phrase " << phrase;
    }
}

// A text built from pieces is covered piece by piece; what is not in the
// table (a name) still breaks between any two characters.
TEST(PhraseBreaksPieces, TextsInTheTableBreakBetweenPhrasesNamesAnywhere) {
    test::Driver driver([] {
        test::Driver::Options o;
        o.resourceRoot = GRAZ_RESOURCE_DIR;
        return o;
    }());
    engine::FileUtils::getInstance().setSearchPaths({"HD/Font"});
    engine::Director::getInstance().setContentScaleFactor(2.f);
    engine::PhraseBreaks::install(engine::PhraseBreaks::parse("ジュエルを\t1個\tもらった！\n"));
    const float em = engine::LabelBMFont::create("ジ", "LevelUp.fnt")->getContentSize().width;
    // Room for seven characters: "ジュエルを1個も" would split "もらった！".
    auto* label = engine::LabelBMFont::create("ジュエルを1個もらった！", "LevelUp.fnt", em * 7.5f);
    EXPECT_EQ(label->getLines(), (std::vector<std::string>{"ジュエルを1個", "もらった！"}));
    label->setString("名前はアイウエオカキクケコ");
    EXPECT_EQ(label->getLines(), (std::vector<std::string>{"名前はアイウエ", "オカキクケコ"}));
    engine::PhraseBreaks::install(nullptr);
}

}  // namespace
