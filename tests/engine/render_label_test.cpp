// Bitmap-font labels: parsing, wrapping, sizes, the re-layout hook, failures.
#include <gtest/gtest.h>

#include <fstream>

#include "TestDriver.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/RenderCaches.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;
using Lines = std::vector<std::string>;

// Every glyph advances 20 pixels (10 points at content scale 2); lines are 32
// pixels high. ASCII letters sit on page 0, the kana on page 1.
std::string fontText(int pages = 2) {
    // The page count reaches the header and the page lines, but the kana glyphs below name page 1
    // regardless. With `pages` set to 1 the text therefore describes glyphs on a page it does not
    // declare, which the broken-font test relies on.
    std::string t =
        "info face=\"Test\" size=32 bold=0\n"
        "common lineHeight=32 base=26 scaleW=256 scaleH=64 pages=" +
        std::to_string(pages) + " packed=0\n";
    t += "page id=0 file=\"Font_0.png\"\n";
    if (pages > 1) t += "page id=1 file=\"Font_1.png\"\n";
    t += "chars count=30\n";
    auto glyph = [&](unsigned id, int x, int page, int width = 16) {
        t += "char id=" + std::to_string(id) + " x=" + std::to_string(x) +
             " y=0 width=" + std::to_string(width) +
             " height=20 xoffset=2 yoffset=4 xadvance=20 page=" + std::to_string(page) +
             " chnl=15\n";
    };
    // The space has no width but still advances 20 pixels, so it takes up 10 points of a line
    // without having pixels to draw.
    glyph(' ', 0, 0, 0);
    // Letters are packed 16 pixels apart, so 'j' starts at 144 and ends at 160, where 'A' begins.
    // 'B' ends at 192, and a test that appends a glyph to this page starts there.
    for (unsigned c = 'a'; c <= 'j'; ++c) glyph(c, (c - 'a') * 16, 0);
    glyph('A', 160, 0);
    glyph('B', 176, 0);
    // あいうえお and the marks of the Japanese line-breaking rule: 、。「」ッー！
    for (unsigned c : {0x3042u, 0x3044u, 0x3046u, 0x3048u, 0x304Au, 0x3001u, 0x3002u, 0x300Cu,
                       0x300Du, 0x30C3u, 0x30FCu, 0xFF01u})
        glyph(c, 0, 1);
    // Ids 65 and 66 are 'A' and 'B'. Pulling the pair together by 4 pixels makes "AB" 20 + 20 - 4
    // = 36 pixels wide, or 18 points.
    t += "kernings count=1\nkerning first=65 second=66 amount=-4\n";
    return t;
}

// Gives each test a folder holding a font descriptor and its two page pictures, with the engine's
// file lookup pointed at it. The caches and the Director are reached outside the fixture and
// outlive it, so both constructor and destructor put them into a known state.
class LabelTest : public ::testing::Test {
  protected:
    LabelTest() {
        FileUtils::getInstance().setResourceRoot(driver.writableDir().string());
        FileUtils::getInstance().setSearchPaths({""});
        Director::getInstance().setContentScaleFactor(2);
        // Cleared before the pictures are written, so that a texture or font cached by an earlier
        // test under the same name is not handed out instead of the new file.
        clearRenderCaches();
        Image::filled(256, 32, {255, 255, 255, 255}).save(path("Font_0.png"));
        Image::filled(64, 32, {255, 255, 255, 255}).save(path("Font_1.png"));
        write("Test.fnt", fontText());
    }
    ~LabelTest() override {
        clearRenderCaches();
        // The scale factor belongs to the shared Director, so it is put back to 1 for whatever
        // test runs next. The driver is a member and is still alive here, since members are
        // destroyed after this body.
        Director::getInstance().setContentScaleFactor(1);
    }
    std::string path(const std::string& name) const {
        return (driver.writableDir() / name).string();
    }
    void write(const std::string& name, const std::string& text) const {
        // The temporary stream is closed at the end of the statement, so the whole text is on disk
        // before the caller loads it.
        std::ofstream(path(name)) << text;
    }
    test::Driver driver;
};

TEST_F(LabelTest, SizeIsInPointsWithKerningAndLines) {
    LabelBMFont* label = LabelBMFont::create("abc", "Test.fnt");
    ASSERT_NE(label, nullptr);
    // Three advances of 20 pixels make 60 pixels, which is 30 points at scale 2. The 32-pixel line
    // height becomes 16 points.
    EXPECT_EQ(label->getContentSize(), Size(30, 16));
    label->setString("AB");
    EXPECT_EQ(label->getContentSize(), Size(18, 16)) << "kerning -4 pixels";
    label->setString("ab\n\nc");
    EXPECT_EQ(label->getLines(), (Lines{"ab", "", "c"}));
    // The widest line sets the width: "ab" is 40 pixels, or 20 points. The empty middle line
    // counts towards the height, giving 3 x 16 = 48.
    EXPECT_EQ(label->getContentSize(), Size(20, 48));
    label->setWidth(100);
    EXPECT_EQ(label->getContentSize().width, 100) << "a width limit is the content width";
    label->setString("");
    EXPECT_EQ(label->getContentSize().height, 0);
    EXPECT_EQ(label->getString(), "");
}

TEST_F(LabelTest, WrapsAtSpacesAndBetweenCharactersWithoutThem) {
    // Every character, space included, is 10 points wide, so a 35-point limit holds three. "aaa
    // bbb" is exactly 70 points and still fits a limit of 70. Spaces at a wrap are dropped, even
    // two in a row, while the space after an explicit newline is kept, as in " cd".
    struct Case {
        const char* text;
        float width;
        bool breakAnywhere;
        Lines expected;
    } cases[] = {
        {"aaa bbb ccc", 0, false, {"aaa bbb ccc"}},
        {"aaa bbb ccc", 75, false, {"aaa bbb", "ccc"}},
        {"aaa bbb ccc", 70, false, {"aaa bbb", "ccc"}},
        {"aaa  bbb", 35, false, {"aaa", "bbb"}},
        {"abcdefghij", 35, false, {"abc", "def", "ghi", "j"}},
        {"aa bbbbbbbb", 50, false, {"aa", "bbbbb", "bbb"}},
        {"\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A",
         25,
         false,
         {"\xE3\x81\x82\xE3\x81\x84", "\xE3\x81\x86\xE3\x81\x88", "\xE3\x81\x8A"}},
        {"aaa bbb ccc", 55, true, {"aaa b", "bb cc", "c"}},
        {"ab\n cd", 100, false, {"ab", " cd"}},
    };
    for (const Case& c : cases) {
        LabelBMFont* label = LabelBMFont::create(c.text, "Test.fnt", c.width);
        ASSERT_NE(label, nullptr);
        // The flag is set after creation, when the label has already been laid out, so the lines
        // checked next must reflect a new layout.
        label->setLineBreakWithoutSpace(c.breakAnywhere);
        EXPECT_EQ(label->getLines(), c.expected) << c.text << " in " << c.width;
        EXPECT_FLOAT_EQ(label->getContentSize().height, 16.f * c.expected.size()) << c.text;
    }
    EXPECT_TRUE(driver.logLines().empty());
}

// A width of 35 holds three characters. In "あいう。え" the fourth is a closing mark, so う moves down
// with it and the first line keeps only two. In "あい「うえ" the bracket would fit as the third
// character but would end the line, so it moves down instead.
TEST_F(LabelTest, JapaneseLinesNeverStartWithClosingMarksNorEndWithOpeningBrackets) {
    const struct {
        const char* text;
        float width;  // 10 points a character
        Lines expected;
    } cases[] = {
        {"あいう。え", 35, {"あい", "う。え"}},
        {"あいう、えお", 35, {"あい", "う、え", "お"}},
        {"あい「うえ", 35, {"あい", "「うえ"}},
        {"あいうッえ", 35, {"あい", "うッえ"}},
        {"あいうー", 35, {"あい", "うー"}},
        {"あいう」！", 35, {"あい", "う」！"}},
        {"「あ」", 25, {"「あ", "」"}},  // nowhere to go: breaks where it overflows
        {"。。。。", 25, {"。。", "。。"}},
        {"abcあいう", 35, {"abc", "あいう"}},  // a Latin word stays whole beside kana
        {"ab cd あいうえ。", 65, {"ab cd", "あいうえ。"}},
        {"aaa bbb ccc", 35, {"aaa", "bbb", "ccc"}},  // English wraps at spaces
    };
    for (const auto& c : cases) {
        LabelBMFont* label = LabelBMFont::create(c.text, "Test.fnt", c.width);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getLines(), c.expected) << c.text << " in " << c.width;
        // The same lines are expected in both modes: for these texts, breaking anywhere must not
        // override the Japanese rule or split the words that fit on a line.
        label->setLineBreakWithoutSpace(true);
        EXPECT_EQ(label->getLines(), c.expected) << c.text << " breaking anywhere";
    }
    EXPECT_TRUE(driver.logLines().empty());
}

// The squeeze a game label does: base layout first, then fit the limit.
class SqueezedLabel : public LabelBMFont {
  public:
    static SqueezedLabel* create(const std::string& text, float limit) {
        auto* l = new SqueezedLabel();
        // The limit has to be set before initWithString, because that call already runs
        // updateLabel. With the default of 0, a 30-point label would exceed the limit and be
        // scaled to nothing.
        l->limit = limit;
        if (!l->initWithString(text, "Test.fnt")) {
            // Until autorelease is called nothing else owns the label, so a failed init has to
            // delete it here.
            delete l;
            return nullptr;
        }
        l->autorelease();
        return l;
    }
    void updateLabel() override {
        // The base layout runs first because the width read below comes from it; otherwise the
        // squeeze would use the size of the previous text.
        LabelBMFont::updateLabel();
        ++layouts;
        float w = getContentSize().width;
        // Content size does not include the scale, so squeezing does not feed back into the next
        // measurement. For 120 points and a limit of 90 the factor is 90 / 120 = 0.75.
        if (w > limit) setScaleX(limit / w);
    }
    float limit = 0;
    // Counts runs of the hook, so the test can tell one layout per change from none or several.
    int layouts = 0;
};

TEST_F(LabelTest, RelayoutHookRunsAfterEveryLayout) {
    SqueezedLabel* label = SqueezedLabel::create("abc", 90);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->layouts, 1) << "init lays out once";
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.f);
    label->setString("abcdefghijab");  // 120 points
    EXPECT_EQ(label->layouts, 2);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 120.f) << "the hook sees the new layout";
    EXPECT_FLOAT_EQ(label->getScaleX(), 0.75f);
    EXPECT_FLOAT_EQ(label->getScaleY(), 1.f);
    // Alignment leaves the text as it is, yet it moves the lines, so it must also go through the
    // hook.
    label->setAlignment(TextAlignment::Right);
    EXPECT_EQ(label->layouts, 3);
}

TEST_F(LabelTest, MissingGlyphsDrawTheReplacementMarkAndLogOncePerCharacter) {
    // The literal is split after the snowman's last byte because a hex escape takes in as many hex
    // digits as follow, and the letter 'a' is one of them. The second snowman can be followed
    // directly by 'z', which is not a hex digit.
    const std::string snowmen =
        "a\xE2\x98\x83"
        "a\xE2\x98\x83z";
    // These bytes are the UTF-8 form of U+FFFD, the character with id 65533 that is added to the
    // first font below.
    const std::string mark = "\xEF\xBF\xBD";
    std::string withMark = fontText();
    withMark +=
        "char id=65533 x=192 y=0 width=16 height=20 xoffset=2 yoffset=4 xadvance=20 "
        "page=0 chnl=15\n";
    write("Mark.fnt", withMark);
    std::string withQuestion = fontText();
    withQuestion +=
        "char id=63 x=208 y=0 width=16 height=20 xoffset=2 yoffset=4 xadvance=20 "
        "page=0 chnl=15\n";
    write("Question.fnt", withQuestion);
    const struct {
        const char* font;
        std::string line;
    } cases[] = {
        {"Mark.fnt", "a" + mark + "a" + mark + mark},
        {"Question.fnt", "a?a??"},
        {"Test.fnt", "aa"},  // neither mark: the characters are left out, still logged
    };
    for (const auto& c : cases) {
        driver.clearLog();
        LabelBMFont* label = LabelBMFont::create(snowmen, c.font);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getLines(), (Lines{c.line})) << c.font;
        // Lays out a snowman again with the same font. The count stays at two, so the record of
        // characters already reported must outlast a single layout.
        label->setString("\xE2\x98\x83");
        EXPECT_EQ(driver.logLines().size(), 2u)
            << c.font << ": one line for the snowman, one for z";
    }
    // The mark is drawn: its glyph's pixels show where the snowman stood.
    auto* scene = Scene::create();
    LabelBMFont* label = LabelBMFont::create("\xE2\x98\x83", "Mark.fnt");
    // With the anchor at the bottom-left corner the label starts at the scene's origin, so its own
    // points are also scene points.
    label->setAnchorPoint({0, 0});
    scene->addChild(label);
    driver.runScene(scene);
    driver.stepFrames(1);
    Image frame = driver.render();
    // The glyph covers points (1..9, 4..14) of the label: its middle is white.
    EXPECT_EQ(frame.pixelAt(10, frame.height() - 1 - 18).r, 255);
    // Column 40 is 20 points across, well past the single 10-point advance of the label.
    EXPECT_EQ(frame.pixelAt(40, frame.height() - 1 - 18).r, 0) << "nothing beside it";
}

TEST_F(LabelTest, PagesAreDecodedWhenTheirGlyphsAreFirstDrawn) {
    auto* scene = Scene::create();
    LabelBMFont* label = LabelBMFont::create("abc", "Test.fnt");
    ASSERT_NE(label, nullptr);
    scene->addChild(label);
    driver.runScene(scene);
    driver.stepFrames(1);
    // Creating the label is not enough to load a page. The render call draws the glyphs, and that
    // is when their pictures are decoded.
    driver.render();
    auto& textures = TextureCache::getInstance();
    EXPECT_NE(textures.getTextureForKey("Font_0.png"), nullptr);
    EXPECT_EQ(textures.getTextureForKey("Font_1.png"), nullptr) << "no kana drawn yet";
    label->setString("a\xE3\x81\x82");
    driver.render();
    EXPECT_NE(textures.getTextureForKey("Font_1.png"), nullptr);

    // A page that cannot be decoded: its glyphs are left out, logged once.
    write("Broken_1.png", "not a picture");
    std::string broken = fontText();
    // The replaced length of 10 is the length of "Font_1.png". Unlike a page file that does not
    // exist, this one is present, so the font loads and the failure appears when the page is
    // drawn.
    broken.replace(broken.find("Font_1.png"), 10, "Broken_1.png");
    write("Broken.fnt", broken);
    LabelBMFont* other = LabelBMFont::create("a\xE3\x81\x82", "Broken.fnt");
    ASSERT_NE(other, nullptr);
    scene->addChild(other);
    driver.clearLog();
    // Two renders are needed to show that the failed page is remembered: a retry on the second
    // frame would log a second line.
    driver.render();
    driver.render();
    EXPECT_EQ(driver.logLines().size(), 1u);
}

TEST_F(LabelTest, BrokenFontsLogOneLineAndGiveNull) {
    write("OnePage.fnt", fontText(1));  // kana refer to page 1
    write("NoCommon.fnt", "info face=\"x\"\npage id=0 file=\"Font_0.png\"\n");
    // The bad line comes after a complete valid font, so one unreadable number must be enough to
    // refuse the whole file.
    write("BadNumber.fnt", fontText() +
                               "char id=66 x=oops y=0 width=1 height=1 xoffset=0 "
                               "yoffset=0 xadvance=1 page=0\n");
    std::string missingPage = fontText();
    missingPage.replace(missingPage.find("Font_1.png"), 10, "Gone_1.png");
    write("MissingPage.fnt", missingPage);
    for (const char* font :
         {"Nope.fnt", "OnePage.fnt", "NoCommon.fnt", "BadNumber.fnt", "MissingPage.fnt"}) {
        driver.clearLog();
        // The letter 'a' has a valid glyph on page 0 in several of these fonts, so a null result
        // shows that the font is refused as a whole and not just for the glyphs in use.
        EXPECT_EQ(LabelBMFont::create("a", font), nullptr) << font;
        EXPECT_EQ(driver.logLines().size(), 1u) << font;
    }
}

}  // namespace
