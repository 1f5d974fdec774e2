// Our additions to the field: the welcome-back note after time away, the
// "+N" over a paid tap, and the gold box in the player's number notation.
#include "AwayBanner.h"
#include "DataKeeper.h"
#include "FieldFixture.h"
#include "GameCalculator.h"
#include "Geometry.h"
#include "MainScene.h"
#include "Monster.h"
#include "NumLbl.h"
#include "NumberNotation.h"
#include "StateBox.h"
#include "TapGainLabels.h"
#include "engine/render/LabelBMFont.h"

namespace {

// Checks three things the field shows on top of play: a note on entry after time away, rising
// labels where taps have paid, and the gold figure in the chosen notation. The fixture backdates a
// saved game, starts the field and finds the nodes by tag, so the tests read what is on screen.
// DataKeeper holds the exact values beside it. Settings such as the note's switch or the effects
// have to be in place before start(), while the notation can change later if updateExp() follows.
constexpr long long kAway = 2 * 3600 + 13 * 60;  // 2 h 13 min

class WelcomeBackTest : public FieldTest {
  protected:
    using FieldTest::FieldTest;

    // A returning player away for `seconds` with TotalEarn 1234 and one heart.
    void returnAfter(long long seconds, const std::function<void(DataKeeper&)>& edit = {}) {
        // The edit runs last, so a test can override any of the values set here.
        savedGame([&](DataKeeper& keeper) {
            keeper.setTotalEarn("1234");
            keeper.setHeart(1);
            keeper.setAppBGTime(static_cast<long>(driver->now() - seconds));
            // The recovery time lies as far back as the departure, so by the time the field starts
            // all missing hearts are due.
            keeper.setRecoverTime(static_cast<long>(driver->now() - seconds));
            if (edit) edit(keeper);
        });
        start();
    }
    AwayBanner* banner() const {
        return dynamic_cast<AwayBanner*>(field()->getChildByTag(MainScene::kTagAwayBanner));
    }
    // Gives an empty text when there is no note, so a comparison fails cleanly instead of reading
    // through a null pointer.
    std::string bannerText() const {
        auto* label =
            banner()
                ? dynamic_cast<engine::LabelBMFont*>(banner()->getChildByTag(AwayBanner::kTagLabel))
                : nullptr;
        return label ? label->getString() : "";
    }
    TapGainLabels* gains() const {
        return dynamic_cast<TapGainLabels*>(field()->getChildByTag(MainScene::kTagTapGains));
    }
    std::vector<engine::LabelBMFont*> shownGains() const {
        std::vector<engine::LabelBMFont*> shown;
        // The labels stay children of the node after they fade and are merely hidden, so
        // visibility, not the number of children, tells which are showing. The cast relies on the
        // node holding nothing but labels.
        for (engine::Node* child : gains()->getChildren())
            if (child->isVisible()) shown.push_back(static_cast<engine::LabelBMFont*>(child));
        return shown;
    }
    std::string goldText() const {
        return static_cast<NumLbl*>(field()
                                        ->getChildByTag(MainScene::kTagStateBox)
                                        ->getChildByTag(StateBox::kNumberTag))
            ->getString();
    }
};

TEST_F(WelcomeBackTest, AfterTimeAwayTheNoteSaysHowLongAndWhatItPaid) {
    returnAfter(kAway);
    ASSERT_NE(banner(), nullptr);
    // 1,596 ticks of 1,234; two hours gave two hearts back.
    EXPECT_EQ(bannerText(),
              "Away 2 h 13 min: monsters worth 1,969,464 Gold came to the field, 2 hearts back");
    EXPECT_EQ(DataKeeper::getInstance()->getHeart(), 3);
    engine::Node* box = field()->getChildByTag(MainScene::kTagStateBox);
    EXPECT_LT(banner()->getBoundingBox().maxY(), box->getBoundingBox().minY())
        << "under the state box";
    EXPECT_GT(banner()->getBoundingBox().minY(), field()->getContentSize().height * 0.7f)
        << "at the top of the field";
    // Text of the usual size, wrapped inside its strip.
    auto* label =
        dynamic_cast<engine::LabelBMFont*>(banner()->getChildByTag(AwayBanner::kTagLabel));
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getScaleY(), 1.f);
    EXPECT_EQ(test::labelsOutside(banner(), test::worldBox(banner())), std::vector<std::string>{});
    saveScreen("field_welcome_back");

    driver->step(AwayBanner::kShowSeconds - 0.5);
    EXPECT_NE(banner(), nullptr);
    driver->step(1.0);
    EXPECT_EQ(banner(), nullptr) << "faded and gone after six seconds";
}

TEST_F(WelcomeBackTest, ATapOnTheFieldFadesTheNoteAndStillReachesTheField) {
    returnAfter(kAway);
    ASSERT_NE(banner(), nullptr);
    engine::Node* box = field()->getChildByTag(MainScene::kTagStateBox);
    // The box's version changes with a tap on it, which shows that the note did not swallow the
    // touch.
    const auto before = static_cast<StateBox*>(box)->getVer();
    tap(box);  // the gold box still takes its tap
    EXPECT_NE(static_cast<StateBox*>(box)->getVer(), before);
    driver->step(AwayBanner::kFadeSeconds + 0.1);
    EXPECT_EQ(banner(), nullptr);
}

struct QuietCase {
    const char* what;
    long long seconds;
    long long tutorial;
    bool on;
};

// Adds the parameter through WithParamInterface because the fixture already derives from the test
// base; TestWithParam would bring in that base a second time.
class QuietReturnTest : public WelcomeBackTest, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(QuietReturnTest, NoNoteForAShortAbsenceDuringTheTutorialOrWhenSwitchedOff) {
    // Set before the field starts, since the note is decided on entry.
    AwayBanner::setOn(GetParam().on);
    returnAfter(GetParam().seconds, [](DataKeeper& k) { k.setTutorial(GetParam().tutorial); });
    EXPECT_EQ(banner(), nullptr) << GetParam().what;
}

// Each case breaks a single condition and keeps the other two good, so a failure points to the
// rule that no longer holds.
INSTANTIATE_TEST_SUITE_P(Cases, QuietReturnTest,
                         ::testing::Values(QuietCase{"59 s away", 59, 5, true},
                                           QuietCase{"in the tutorial", kAway, 2, true},
                                           QuietCase{"switched off", kAway, 5, false}));

TEST_F(WelcomeBackTest, AnAlertTakesTheNotesPlace) {
    returnAfter(kAway);
    ASSERT_NE(banner(), nullptr);
    tap(mainButton(MainScene::kTagFeverBtn));  // no jewels: an alert says so
    ASSERT_NE(alert(), nullptr);
    driver->step(AwayBanner::kFadeSeconds + 0.1);
    EXPECT_EQ(banner(), nullptr);
}

TEST_F(WelcomeBackTest, APaidTapRisesAsPlusNAndFades) {
    savedGame([](DataKeeper& keeper) { keeper.setFieldEarn("5"); });
    start();
    ASSERT_EQ(monsters().size(), 1u);
    Monster* monster = monsters().front();
    // Position and earning are read before the tap, because the monster leaves the field once it
    // has paid and its pointer must not be used after that.
    const float monsterY = centreOf(monster).y;
    const std::string earn = monster->getEarn();
    tap(monster);
    EXPECT_TRUE(shownGains().empty()) << "nothing before the tap pays";
    // Steps frame by frame to catch the label right after the payment. The limit of 600 frames
    // turns a payment that never comes into a failure instead of an endless loop.
    for (int frame = 0; frame < 600 && !monsters().empty(); ++frame) driver->stepFrames(1);
    const std::vector<engine::LabelBMFont*> shown = shownGains();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->getString(), "+" + earn);
    // Converted to world coordinates because the label's own position is relative to its parent,
    // while the monster's centre was taken in the world.
    const float startY = shown[0]->convertToWorldSpace({0, 0}).y;
    EXPECT_GT(startY, monsterY - 10) << "from the monster";
    driver->step(TapGainLabels::kSeconds * 0.5);
    EXPECT_GT(shown[0]->convertToWorldSpace({0, 0}).y, startY) << "it rises";
    EXPECT_LT(shown[0]->getOpacity(), 255) << "and fades";
    driver->step(TapGainLabels::kSeconds * 0.5 + 0.05);
    EXPECT_TRUE(shownGains().empty());
}

TEST_F(WelcomeBackTest, NoPlusNWhileEffectsAreOff) {
    savedGame([](DataKeeper& keeper) {
        keeper.setFieldEarn("5");
        keeper.setEffect(0);
    });
    start();
    ASSERT_EQ(monsters().size(), 1u);
    tap(monsters().front());
    for (int frame = 0; frame < 60 && !monsters().empty(); ++frame) driver->stepFrames(1);
    // Without this check, a missing label could simply mean that the tap had not paid yet.
    ASSERT_TRUE(monsters().empty()) << "paid";
    EXPECT_TRUE(shownGains().empty());
}

TEST_F(WelcomeBackTest, AStormOfTapsNeverPilesUpLabels) {
    std::string budget = "0";
    savedGame([&](DataKeeper& keeper) {
        // Effects must be on here, as no label appears without them. The budget is three times the
        // earning of every kind, which fills the field with 3 x 30 = 90 monsters.
        keeper.setEffect(1);
        for (const auto& master : keeper.getMonsterMasters())
            budget = GameCalculator::stringSum(
                budget, GameCalculator::stringMultiplication(master->getEarn(), "3"));
        keeper.setFieldEarn(budget);
    });
    start();
    const std::vector<Monster*> all = monsters();
    ASSERT_EQ(all.size(), 90u);
    const std::size_t nodesBefore = field()->getChildrenCount();
    std::size_t mostShown = 0;
    // 90 taps within a second, then every payment lands.
    for (Monster* monster : all) {
        // Touches directly with one frame for each monster, so that many payments are under way
        // together and compete for the labels.
        driver->touchDown(centreOf(monster));
        driver->touchUp(centreOf(monster));
        driver->stepFrames(1);
    }
    for (int frame = 0; frame < 600 && !monsters().empty(); ++frame) {
        driver->stepFrames(1);
        mostShown = std::max(mostShown, shownGains().size());
    }
    EXPECT_TRUE(monsters().empty());
    // The number of labels created ends exactly at the limit, so 90 payments have reused them. The
    // check on the field's own children then shows that none were added there instead.
    EXPECT_EQ(gains()->getChildrenCount(), static_cast<std::size_t>(TapGainLabels::kMaxLabels));
    EXPECT_GT(mostShown, 1u);
    EXPECT_LE(mostShown, static_cast<std::size_t>(TapGainLabels::kMaxLabels));
    EXPECT_LE(field()->getChildrenCount(), nodesBefore) << "no label is left behind";
}

TEST_F(WelcomeBackTest, TheGoldBoxGroupsWhileItFitsAndShortensBeyond) {
    // Large enough to tell the notations apart: in 10.0ap the suffix stands for 10^60, and 10 x
    // 10^60 is the same 10^61 that the scientific form writes as 1.00e61.
    const std::string huge = "1" + std::string(61, '0');  // 10^61
    struct Case {
        NumberNotation notation;
        std::string gold, shown;
    };
    const Case cases[] = {
        {NumberNotation::Auto, "123456789", "123,456,789 Gold"},
        {NumberNotation::Auto, huge, "10.0ap Gold"},
        {NumberNotation::Full, huge, number_notation::full(huge) + " Gold"},
        {NumberNotation::Short, "123456789", "123M Gold"},
        {NumberNotation::Scientific, huge, "1.00e61 Gold"},
    };
    savedGame();
    start();
    for (const Case& c : cases) {
        number_notation::store(c.notation);
        DataKeeper::getInstance()->setExp(c.gold);
        // Storing a notation or an amount does not redraw the box; this call does, so it has to
        // come after both.
        field()->updateExp();
        EXPECT_EQ(goldText(), c.shown);
        EXPECT_EQ(DataKeeper::getInstance()->getExp(), c.gold) << "the stored value stays exact";
    }
    // The automatic choice keeps the gold box readable: barely squeezed.
    number_notation::store(NumberNotation::Auto);
    DataKeeper::getInstance()->setExp(huge);
    field()->updateExp();
    auto* gold = static_cast<NumLbl*>(
        field()->getChildByTag(MainScene::kTagStateBox)->getChildByTag(StateBox::kNumberTag));
    // The label is narrowed to fit its box. Its horizontal scale is compared with its normal scale
    // times the readable limit, so a text that is too long for the box fails here.
    EXPECT_GE(gold->getScaleX(), gold->getCurrentScale() * NumLbl::kReadableSqueeze);
}

}  // namespace
