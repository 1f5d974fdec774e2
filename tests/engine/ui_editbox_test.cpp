/*
 * Exercises a text box from two sides: how it edits, takes focus and reports to its delegate, and
 * what its label shows. In the first fixture a simulated tap gives the box focus through
 * TextInput, which holds the current receiver statically, and a recorder keeps the delegate calls
 * in order. Some tests type straight into the box instead, which needs no focus. The second
 * fixture writes two small bitmap fonts into the driver's folder and reads the label back from the
 * box's children. Focus, the activity hook and the render caches are shared between tests, so
 * teardown or the test itself resets them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TestDriver.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TextInput.h"
#include "engine/render/Image.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/RenderCaches.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"

namespace {

using engine::EditBox;
using engine::TextInput;

const std::string kKana = "\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86\xe3\x81\x88";  // four 3-byte kana
const std::string kA = "\xe3\x81\x82";
const std::string kE = "\xc3\xa9";  // a 2-byte character
const std::string kBullet = "\xe2\x80\xa2";

// Writes down every delegate call.
class Recorder : public engine::EditBoxDelegate {
  public:
    void editBoxEditingDidBegin(EditBox* box) override { add("begin", box); }
    void editBoxEditingDidEnd(EditBox* box) override { add("end", box); }
    void editBoxTextChanged(EditBox* box, const std::string& text) override {
        add("changed:" + text, box);
    }
    void editBoxReturn(EditBox* box) override { add("return", box); }
    std::vector<std::string> calls;

  private:
    void add(const std::string& what, EditBox* box) {
        // Boxes tagged 2 get a suffix, so one recorder can serve two boxes and still show the
        // order of calls between them.
        calls.push_back(what + (box->getTag() == 2 ? "@2" : ""));
    }
};

// A 160 x 30 box centred at (160, 300) in the running scene.
class EditBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene_ = engine::Scene::create();
        box_ = EditBox::create({160, 30});
        box_->setPosition(160, 300);
        box_->setDelegate(&recorder_);
        scene_->addChild(box_);
        driver_.runScene(scene_);
    }
    // The current receiver is static and would carry over into the next test. Detaching here,
    // rather than in a destructor, happens while recorder_ still exists; as the later member it is
    // destroyed before driver_.
    void TearDown() override { TextInput::detach(TextInput::current()); }

    test::Driver driver_;
    engine::Scene* scene_ = nullptr;
    EditBox* box_ = nullptr;
    Recorder recorder_;
};

TEST_F(EditBoxTest, MaxLengthCountsCharactersNotBytes) {
    box_->setMaxLength(3);
    box_->setText(kKana);
    // Nine bytes are three whole kana. A limit counted in bytes would have cut inside the first
    // character.
    EXPECT_EQ(box_->getText(), kKana.substr(0, 9));

    box_->insertText("x");
    EXPECT_EQ(box_->getText(), kKana.substr(0, 9)) << "full: nothing more goes in";
    EXPECT_TRUE(recorder_.calls.empty()) << "an unchanged text is not reported";

    box_->deleteBackward();
    EXPECT_EQ(box_->getText(), kKana.substr(0, 6)) << "one whole character goes";
    // Two characters are in and the limit is 3, so only the 2-byte character fits and "zz" is
    // dropped. Text that is too long is cut to fit, not refused as a whole.
    box_->insertText(kE + "zz");
    EXPECT_EQ(box_->getText(), kKana.substr(0, 6) + kE);

    box_->setMaxLength(1);
    EXPECT_EQ(box_->getText(), kA) << "a shorter limit cuts the text";
    box_->setMaxLength(0);
    box_->insertText(kKana);
    EXPECT_EQ(box_->getText(), kA + kKana) << "0 means no limit";
}

TEST_F(EditBoxTest, TapFocusesAndDelegateHearsTheWholeEdit) {
    // The box covers x 80 to 240 and y 285 to 315, so this off-centre point is still inside.
    driver_.tap({200, 290});
    EXPECT_TRUE(box_->isEditing());
    EXPECT_EQ(TextInput::current(), box_);

    TextInput::current()->insertText("ab");
    TextInput::current()->deleteBackward();
    TextInput::current()->finishInput();
    EXPECT_FALSE(box_->isEditing());
    EXPECT_EQ(TextInput::current(), nullptr);
    // Each change reports the full text after the edit, not the piece typed or removed. Finishing
    // reports the end of editing before the return.
    EXPECT_EQ(recorder_.calls,
              (std::vector<std::string>{"begin", "changed:ab", "changed:a", "end", "return"}));

    recorder_.calls.clear();
    box_->setText("set");
    EXPECT_TRUE(recorder_.calls.empty()) << "setText is not typing";
}

TEST_F(EditBoxTest, AnotherBoxTakingFocusEndsTheFirst) {
    EditBox* second = EditBox::create({160, 30});
    second->setPosition(160, 200);
    // The tag must be set before any tap, because the recorder reads it at the time of each call.
    second->setTag(2);
    second->setDelegate(&recorder_);
    scene_->addChild(second);

    driver_.tap({160, 300});
    driver_.tap({160, 200});
    EXPECT_FALSE(box_->isEditing());
    EXPECT_TRUE(second->isEditing());
    // The first box hears its end before the second hears its begin, so the two are never reported
    // as editing together.
    EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"begin", "end", "begin@2"}));

    second->removeFromParent();
    EXPECT_EQ(recorder_.calls.back(), "end@2") << "leaving the scene ends editing";
    EXPECT_EQ(TextInput::current(), nullptr);
}

TEST_F(EditBoxTest, TouchesOutsideOrWhileHiddenDoNotFocus) {
    // The left edge is at x 80 and the top edge at y 315, so both points miss narrowly.
    driver_.tap({60, 300});   // left of the box
    driver_.tap({160, 320});  // above it
    box_->setVisible(false);
    driver_.tap({160, 300});
    // Shown again before touch is switched off, so that the next tap can fail for that one reason
    // alone.
    box_->setVisible(true);
    box_->setTouchEnabled(false);
    driver_.tap({160, 300});
    EXPECT_TRUE(recorder_.calls.empty());
    EXPECT_EQ(TextInput::current(), nullptr);
}

TEST(TextInputTest, ActivityHookFollowsFocusNotReceivers) {
    test::Driver driver;
    std::vector<bool> hook;
    TextInput::setActivityHook([&](bool on) { hook.push_back(on); });
    EditBox* a = EditBox::create({10, 10});
    EditBox* b = EditBox::create({10, 10});
    // The boxes are in no scene; editing is started by direct call. Turning input on for a reports
    // true, the move from a to b reports nothing, and ending b reports false.
    a->beginEditing();
    b->beginEditing();
    b->endEditing();
    // The hook captures a local vector by reference, so it has to be removed before this test
    // returns.
    TextInput::setActivityHook({});
    EXPECT_EQ(hook, (std::vector<bool>{true, false})) << "switching boxes keeps input on";
    EXPECT_FALSE(a->isEditing());
}

// A tiny font: every glyph 8 pixels, page picture written beside it.
class EditBoxLabelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setResourceRoot(driver_.writableDir().string());
        engine::FileUtils::getInstance().setSearchPaths({""});
        // Drops fonts and textures cached by earlier tests, so that the files written below are
        // the ones loaded.
        engine::clearRenderCaches();
        engine::Image::filled(64, 16, {255, 255, 255, 255})
            .save((driver_.writableDir() / "Box_0.png").string());
        // 0x3042 is the code point of kA. This font has '*' but no round bullet (0x2022), while
        // the next has the bullet but no '*'; the password test relies on that difference.
        writeFont("Plain.fnt", {'a', 'b', '*', 0x3042});
        writeFont("Dots.fnt", {'a', 'b', 0x2022});
    }
    void TearDown() override { engine::clearRenderCaches(); }

    void writeFont(const std::string& name, const std::vector<unsigned>& glyphs) {
        // The stream closes when this function returns, so the font file is complete before a test
        // loads it.
        std::ofstream out(driver_.writableDir() / name);
        out << "info face=\"Box\" size=16\ncommon lineHeight=16 base=12 scaleW=64 scaleH=16 "
               "pages=1\npage id=0 file=\"Box_0.png\"\n";
        for (unsigned id : glyphs) {
            out << "char id=" << id
                << " x=0 y=0 width=8 height=16 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15\n";
        }
    }
    // Returns the first bitmap label among the direct children, or null if there is none. Tests
    // look it up again for each check, so they don't depend on the box keeping the same node after
    // a font change.
    const engine::LabelBMFont* label(const EditBox* box) const {
        for (engine::Node* child : box->getChildren()) {
            if (auto* l = dynamic_cast<engine::LabelBMFont*>(child)) return l;
        }
        return nullptr;
    }

    test::Driver driver_;
};

TEST_F(EditBoxLabelTest, ShowsTextPlaceholderOrDots) {
    EditBox* box = EditBox::create({160, 30});
    box->setFont("Plain.fnt", 16);
    box->setPlaceHolder("ab");
    box->setFontColor({1, 2, 3});
    box->setPlaceholderFontColor({9, 9, 9});
    ASSERT_NE(label(box), nullptr);
    EXPECT_EQ(label(box)->getString(), "ab");
    EXPECT_EQ(label(box)->getColor(), engine::Color3B({9, 9, 9}));

    box->setText("b" + kA);
    EXPECT_EQ(label(box)->getString(), "b" + kA);
    EXPECT_EQ(label(box)->getColor(), engine::Color3B({1, 2, 3}));

    // The text is four bytes but two characters, so two marks are expected. This font has no
    // bullet, hence the asterisks.
    box->setInputFlag(engine::EditBoxInputFlag::Password);
    EXPECT_EQ(label(box)->getString(), "**") << "one dot per character";
    EXPECT_EQ(box->getText(), "b" + kA) << "the text itself is kept";

    // Changing the font while a password is shown must also choose the mark again, without another
    // setText.
    box->setFont("Dots.fnt", 16);
    EXPECT_EQ(label(box)->getString(), kBullet + kBullet) << "a round dot when the font has one";
}

TEST_F(EditBoxLabelTest, MissingBackgroundOrFontStillGivesABox) {
    EditBox* box = EditBox::create({160, 30}, "No_Such_Box.png");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(driver_.logged("No_Such_Box.png"));
    box->setFont("No_Such_Font.fnt", 16);
    EXPECT_TRUE(driver_.logged("No_Such_Font.fnt"));
    // With neither picture nor font the box has no label, yet it must still store its text.
    box->setText("ab");
    EXPECT_EQ(box->getText(), "ab");
    EXPECT_EQ(label(box), nullptr);
}

}  // namespace
