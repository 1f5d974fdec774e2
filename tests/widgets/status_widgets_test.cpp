#include <cstdint>
#include <string>
#include <vector>

#include "Badge.h"
#include "DataKeeper.h"
#include "FeverBtn.h"
#include "HeartMeter.h"
#include "MainMenuBtn.h"
#include "NumLbl.h"
#include "NumberNotation.h"
#include "ScaleLabelBMFont.h"
#include "StarIcon.h"
#include "StarMeter.h"
#include "StateBox.h"
#include "StatusMeter.h"
#include "WidgetFixture.h"
#include "engine/base/Clock.h"
#include "engine/render/Sprite.h"

namespace widgets_test {
namespace {

// Number of random frame sequences to play. With seven or more, the seeds also cover all start
// offsets 0 to 6 that the test takes from seed % 7.
constexpr std::uint32_t kUnevenFrameSeeds = 12;

// The cast gives null for a null node as well as for another node type, so an absent label shows
// up as a readable mismatch instead of a crash.
std::string textOf(engine::Node* label) {
    auto* l = dynamic_cast<engine::LabelBMFont*>(label);
    return l ? l->getString() : "<no label>";
}

// Compares texture pointers, not pixels, and so relies on the cache handing back the same texture
// for the same file name. A null node or a non-sprite counts as false.
bool showsPicture(engine::Node* node, const char* file) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite && sprite->getTexture() == engine::TextureCache::getInstance().addImage(file);
}

TEST_F(WidgetTest, NumLblGroupsDigitsByThreesBetweenPrefixAndSuffix) {
    NumLbl* label = NumLbl::create();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "");
    EXPECT_EQ(label->getLimitWidth(), 0.f);
    EXPECT_EQ(label->getCurrentScale(), 1.f);
    struct Case {
        const char *number, *prefix, *suffix, *shown;
    };
    // Grouping runs from the right: "1234567" splits into 1, 234 and 567, while three digits or
    // fewer get no comma. The last row has no number at all and still joins prefix and suffix.
    for (const Case& c : {Case{"1234567", "", " Gold", "1,234,567 Gold"},
                          Case{"1234", "", "", "1,234"}, Case{"123", "", "", "123"},
                          Case{"12", "Gold: ", "", "Gold: 12"}, Case{"", "P", "S", "PS"}}) {
        label->setStr(c.number, c.prefix, c.suffix);
        EXPECT_EQ(label->getString(), c.shown);
    }
}

TEST_F(WidgetTest, NumLblSqueezesOnlyWithALimit) {
    number_notation::store(NumberNotation::Full);  // digit grouping, however tight
    NumLbl* label = NumLbl::create();
    label->setStr("123456", "", "");  // 7 glyphs with the comma: 70 points
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.f);
    label->setLimitWidth(35);
    label->setStr("123456", "", "");
    EXPECT_FLOAT_EQ(label->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(label->getScaleY(), 1.f);
    // The automatic notation shortens a text squeezed past readability.
    number_notation::store(NumberNotation::Auto);
    // The text is set again so that the stored notation takes effect. The full form would be
    // squeezed to 35 / 70 = 0.5; the short one has 4 glyphs and needs 35 / 40 = 0.875.
    label->setStr("123456", "", "");
    EXPECT_EQ(label->getString(), "123K");
    EXPECT_FLOAT_EQ(label->getScaleX(), 0.875f) << "squeezed for its own 40 points, not the old 70";
}

// Gives the keeper three different amounts before the box is created, so the number alone tells
// which view is showing.
class StateBoxTest : public WidgetTest {
  protected:
    StateBoxTest() {
        DataKeeper* keeper = DataKeeper::getInstance();
        keeper->setExp("1000");
        keeper->setTotalExp("2500000");
        keeper->setTotalEarn("30");
        box = StateBox::create(kStateBoxVerExp);
        box->setPosition(160, 500);  // 200 x 40
        layer->addChild(box);
    }
    std::string number() { return textOf(box->getChildByTag(StateBox::kNumberTag)); }
    std::string title() { return textOf(box->getChildByTag(StateBox::kTitleTag)); }
    StateBox* box = nullptr;
};

TEST_F(StateBoxTest, LaysOutTitleAndNumberAndShowsGold) {
    engine::Node* label = box->getChildByTag(StateBox::kNumberTag);
    EXPECT_EQ(label->getAnchorPoint(), (engine::Vec2{1.f, 0.5f}));
    // With the anchor at the right centre, the number's right end stays 8 points inside the
    // 200-point box and longer numbers grow to the left.
    EXPECT_EQ(label->getPosition(), (engine::Vec2{192.f, 16.f}));
    EXPECT_FLOAT_EQ(static_cast<NumLbl*>(label)->getLimitWidth(), 188.f);
    EXPECT_FLOAT_EQ(box->getChildByTag(StateBox::kTitleTag)->getScaleY(), 0.6f);
    EXPECT_EQ(title(), "STATE_TITLE_EXP");  // the fixture ships no texts: keys show
    // The amount passed in is shown, not the 1000 stored in the keeper.
    box->updateExpLdl("1234567");
    EXPECT_EQ(number(), "1,234,567 Gold");
}

TEST_F(StateBoxTest, EachTapShowsTheNextViewAndThreeTapsComeBack) {
    // The box is centred on x = 160 and ends at 260, so this tap misses by one point and must not
    // switch the view. The taps at (255, 515) land just inside the corner (260, 520).
    EXPECT_FALSE(box->checkTouched({261, 500}));
    EXPECT_EQ(box->getVer(), kStateBoxVerExp);
    struct Step {
        StateBoxVer ver;
        const char *title, *number;
    };
    // The rows share one box, so each starts from the view the row before left behind; their order
    // is part of the test.
    for (const Step& s : {Step{kStateBoxVerTotalExp, "STATE_TITLE_TOTAL_EXP", "2,500,000 Gold"},
                          Step{kStateBoxVerTotalEarn, "STATE_TITLE_TOTAL_EARN", "30 Gold"},
                          Step{kStateBoxVerExp, "STATE_TITLE_EXP", "1,000 Gold"}}) {
        EXPECT_TRUE(box->checkTouched({255, 515}));
        EXPECT_EQ(box->getVer(), s.ver);
        EXPECT_EQ(title(), s.title);
        EXPECT_EQ(number(), s.number);
    }
}

TEST_F(WidgetTest, MainMenuBtnLaysOutIconAndTextAndDimsThemWhenDisabled) {
    MainMenuBtn* button = MainMenuBtn::create("Icon_MainMenu_Boss.png", "BOSS", {});
    ASSERT_NE(button, nullptr);  // 100 x 40 with a 30-point icon
    engine::Node* icon = button->getChildByTag(MainMenuBtn::kIconTag);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getPosition(), (engine::Vec2{16.5f, 20.f}));
    ScaleLabelBMFont* text = button->getlbl();
    EXPECT_EQ(text, button->getChildByTag(MainMenuBtn::kTextTag));
    EXPECT_EQ(text->getString(), "BOSS");
    // The text gets what the icon leaves, 100 - 30 = 70 points, and is centred in that rest: 30 +
    // 70 / 2 = 65.
    EXPECT_FLOAT_EQ(text->getLimitWidth(), 70.f);
    EXPECT_FLOAT_EQ(text->getPosition().x, 65.f);
    EXPECT_FLOAT_EQ(text->getPosition().y, 40.f * 0.48f);

    // Icon and text are children of the button and not part of its state images, so they have to
    // be dimmed, and later restored, separately.
    button->setEnabled(false);
    EXPECT_EQ(text->getOpacity(), 155);
    EXPECT_EQ(icon->getOpacity(), 155);
    EXPECT_TRUE(button->getDisabledImage()->isVisible());
    EXPECT_EQ(button->getDisabledImage()->getColor(), (engine::Color3B{155, 155, 155}));
    EXPECT_EQ(button->getDisabledImage()->getOpacity(), 155);
    button->setEnabled(true);
    EXPECT_EQ(text->getOpacity(), 255);
    EXPECT_EQ(icon->getOpacity(), 255);
    EXPECT_EQ(button->getSelectedImage()->getOpacity(), 155);

    // A null icon name leaves out the icon child, and the text may then use the full 100 points.
    MainMenuBtn* plain = MainMenuBtn::create(nullptr, "MENU", {});
    EXPECT_EQ(plain->getChildByTag(MainMenuBtn::kIconTag), nullptr);
    EXPECT_FLOAT_EQ(plain->getlbl()->getLimitWidth(), 100.f);
}

TEST_F(WidgetTest, MainMenuBtnBadgeIsCreatedUpdatedAndRemovedByItsCount) {
    MainMenuBtn* button = MainMenuBtn::create("Icon_MainMenu_Boss.png", "BOSS", {});
    layer->addChild(button);
    button->setBadge(3);
    auto* badge = static_cast<Badge*>(button->getChildByTag(MainMenuBtn::kBadgeTag));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(textOf(badge->getChildByTag(Badge::kCountTag)), "3");
    // The badge is placed relative to the icon's centre (16.5, 20), 12 points to the right and 12
    // up.
    EXPECT_EQ(badge->getPosition(), (engine::Vec2{16.5f + 12.f, 20.f + 12.f}));
    button->setBadge(5);
    // The same pointer shows that a new count updates the existing badge instead of replacing it.
    EXPECT_EQ(button->getChildByTag(MainMenuBtn::kBadgeTag), badge);
    EXPECT_EQ(badge->getCnt(), 5);
    button->setBadge(0);
    EXPECT_EQ(button->getChildByTag(MainMenuBtn::kBadgeTag), nullptr);

    button->setBadge(1);
    button->removeBadge();
    EXPECT_EQ(button->getChildByTag(MainMenuBtn::kBadgeTag), nullptr);
    button->removeBadge();  // none left: nothing happens
}

TEST_F(WidgetTest, BadgeCountsUpAndLeavesItsParentAtZero) {
    Badge* badge = Badge::create(1);
    layer->addChild(badge);
    badge->incrementCnt();
    EXPECT_EQ(badge->getCnt(), 2);
    EXPECT_EQ(textOf(badge->getChildByTag(Badge::kCountTag)), "2");
    // At a count of 0 the badge detaches itself, without help from its parent.
    badge->setCntLbl(0);
    EXPECT_EQ(badge->getParent(), nullptr);
}

// Normal and disabled looks share one picture, so the disabled one is told apart by its grey tint,
// and the pressed one is marked by an opacity of 155.
TEST_F(WidgetTest, FeverBtnUsesTheJewelPictureForEveryLook) {
    FeverBtn* button = FeverBtn::create({});
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(showsPicture(button->getNormalImage(), "Icon_JewelBtn.png"));
    EXPECT_TRUE(showsPicture(button->getDisabledImage(), "Icon_JewelBtn.png"));
    EXPECT_EQ(button->getSelectedImage()->getOpacity(), 155);
    EXPECT_EQ(button->getDisabledImage()->getColor(), (engine::Color3B{155, 155, 155}));
}

// The cases below share one rule: the recover time is the second at which all three hearts are
// back, and hearts return at whole hours before it. A recover time of 0 means that nothing is
// recovering.
class HeartMeterTest : public WidgetTest {
  protected:
    // The keeper is filled before the meter is created because several cases check the countdown
    // and the hearts before any frame has run.
    HeartMeter* meterWith(long long hearts, long recoverTime) {
        DataKeeper::getInstance()->setHeart(hearts);
        DataKeeper::getInstance()->setRecoverTime(recoverTime);
        HeartMeter* meter = HeartMeter::create();
        layer->addChild(meter);
        return meter;
    }
    std::string countdown(HeartMeter* meter) {
        return textOf(meter->getChildByTag(HeartMeter::kCountdownTag));
    }
    int fullHearts(HeartMeter* meter) {
        int full = 0;
        for (int i = 0; i < 3; ++i) {
            full += showsPicture(meter->getChildByTag(HeartMeter::kFirstHeartTag + i),
                                 "Icon_Heart_1.png");
        }
        return full;
    }
    long now() const { return static_cast<long>(driver.now()); }
};

TEST_F(HeartMeterTest, CountdownShowsTheTimeLeftOfTheCurrentHour) {
    struct Case {
        long long hearts;
        long recoverIn;  // seconds from now; 0 = nothing recovering
        const char* shown;
    };
    // The label shows the time left modulo one hour: 3725 % 3600 = 125 s reads 2:05, with seconds
    // padded and minutes not. In the last row the hearts are full, so the 500 s still stored must
    // not be shown.
    for (const Case& c : {Case{1, 3600 + 125, "2:05"}, Case{2, 12 * 60 + 5, "12:05"},
                          Case{2, 59 * 60 + 59, "59:59"}, Case{3, 0, "0:00"}, Case{2, 0, "0:00"},
                          Case{3, 500, "0:00"}}) {
        // A 0 is passed on as 0, since now() + 0 would be a real recover time and not the mark for
        // "nothing recovering".
        HeartMeter* meter = meterWith(c.hearts, c.recoverIn ? now() + c.recoverIn : 0);
        EXPECT_EQ(countdown(meter), c.shown) << c.hearts << " " << c.recoverIn;
        EXPECT_EQ(fullHearts(meter), c.hearts);
        meter->removeFromParent();
    }
}

TEST_F(HeartMeterTest, HeartRowLayout) {
    HeartMeter* meter = meterWith(2, now() + 100);  // 20-point hearts
    for (int i = 0; i < 3; ++i) {
        engine::Node* heart = meter->getChildByTag(HeartMeter::kFirstHeartTag + i);
        // Hearts are 22 points apart, 20 for the picture and 2 for the gap. The label follows 3
        // points after three such slots, 3 * 22 = 66.
        EXPECT_FLOAT_EQ(heart->getPosition().x, 22.f * i);
        EXPECT_EQ(heart->getZOrder(), 2);
    }
    engine::Node* label = meter->getChildByTag(HeartMeter::kCountdownTag);
    EXPECT_FLOAT_EQ(label->getPosition().x, 3.f + 66.f);
    EXPECT_EQ(label->getAnchorPoint(), (engine::Vec2{0.f, 0.5f}));
}

TEST_F(HeartMeterTest, AHeartComesBackWhenTheRemainderReachesZero) {
    long full = now() + 3600 + 2;  // two hearts missing
    HeartMeter* meter = meterWith(1, full);
    EXPECT_EQ(countdown(meter), "0:02");
    driver.step(1.0);
    EXPECT_EQ(countdown(meter), "0:01");
    driver.step(1.0);
    EXPECT_EQ(DataKeeper::getInstance()->getHeart(), 2);
    EXPECT_EQ(fullHearts(meter), 2);
    // The recover time names the moment of the last heart, so giving back an earlier one must not
    // move it. The label then wraps by itself: one second later 3599 s are left, or 59:59.
    EXPECT_EQ(DataKeeper::getInstance()->getRecoverTime(), full);
    driver.step(1.0);
    EXPECT_EQ(countdown(meter), "59:59");

    // One second of this hour is already gone, so 3599 more reach the recover time exactly; the
    // third heart also resets it to 0.
    driver.step(3599.0);
    EXPECT_EQ(DataKeeper::getInstance()->getHeart(), 3);
    EXPECT_EQ(DataKeeper::getInstance()->getRecoverTime(), 0);
    EXPECT_EQ(fullHearts(meter), 3);
    driver.step(1.0);
    EXPECT_EQ(countdown(meter), "0:00");
}

// The stock due at `now` when all three hearts are back at `full`.
long long heartsDue(long full, std::int64_t now) {
    // Without this cap, a clock two hours past `full` would give 3 - (-1) = 4 hearts.
    if (now >= full) return 3;
    // Rounds the time left up to whole hours, one heart still owed for each. With 3600 s left,
    // 7199 / 3600 = 1 and 2 hearts are due; with 3601 s, 7200 / 3600 = 2 and 1 heart is due.
    return 3 - (full - now + 3599) / 3600;
}

TEST_F(HeartMeterTest, UnevenFramesReturnEveryHeartOnItsSecond) {
    for (std::uint32_t seed = 1; seed <= kUnevenFrameSeeds; ++seed) {
        engine::Random::seed(seed);
        const long full = now() + 3L * 3600 - static_cast<long>(seed % 7);
        HeartMeter* meter = meterWith(0, full);
        long long returned = 0;
        while (driver.now() <= full + 2) {
            driver.stepFrame(0.008 + 0.001 * (engine::Random::next32() % 27));  // 8-34 ms
            const long long hearts = DataKeeper::getInstance()->getHeart();
            ASSERT_EQ(hearts, heartsDue(full, driver.now()))
                << "seed " << seed << " at " << full - driver.now() << " s";
            ASSERT_LE(hearts, returned + 1) << "two hearts in one frame, seed " << seed;
            returned = hearts;
            const std::string shown = countdown(meter);
            ASSERT_EQ(shown.find('-'), std::string::npos) << shown;
            ASSERT_EQ(shown.size() - shown.find(':'), 3u) << shown;
        }
        EXPECT_EQ(fullHearts(meter), 3);
        EXPECT_EQ(DataKeeper::getInstance()->getRecoverTime(), 0);
        meter->removeFromParent();
    }
}

TEST_F(HeartMeterTest, LongFramesAndClockJumpsGiveTheHeartsTheHoursPaidFor) {
    const long full = now() + 3L * 3600;
    HeartMeter* meter = meterWith(0, full);
    driver.stepFrame(0.0);
    driver.stepFrame(2.0);
    EXPECT_EQ(countdown(meter), "59:58");
    driver.advanceClock(3600 - 2);  // exactly one hour gone
    driver.stepFrame(0.001);
    EXPECT_EQ(DataKeeper::getInstance()->getHeart(), 1);
    EXPECT_EQ(countdown(meter), "0:00");
    driver.advanceClock(-600);  // the clock goes back: nothing is taken away
    driver.stepFrame(0.001);
    EXPECT_EQ(DataKeeper::getInstance()->getHeart(), 1);
    EXPECT_EQ(countdown(meter), "10:00");
    driver.advanceClock(5L * 3600);
    driver.stepFrame(0.001);
    EXPECT_EQ(DataKeeper::getInstance()->getHeart(), 3);
    EXPECT_EQ(fullHearts(meter), 3);
    EXPECT_EQ(DataKeeper::getInstance()->getRecoverTime(), 0);
    EXPECT_EQ(countdown(meter), "0:00");
}

TEST_F(HeartMeterTest, ConsumeHeartSpendsTheRightMostAndMovesRecoveryAnHour) {
    HeartMeter* meter = meterWith(3, 0);
    engine::Node* right = meter->getChildByTag(HeartMeter::kFirstHeartTag + 2);
    // The result is the length of the spending animation in seconds; the step of 0.6 below plays
    // it to its end.
    EXPECT_FLOAT_EQ(meter->consumeHeart(), 0.6f);
    EXPECT_EQ(DataKeeper::getInstance()->getHeart(), 2);
    EXPECT_EQ(DataKeeper::getInstance()->getRecoverTime(), now() + 3600);
    engine::Node* spent = meter->getChildByTag(HeartMeter::kSpentHeartTag);
    ASSERT_NE(spent, nullptr);
    EXPECT_TRUE(showsPicture(spent, "Icon_Heart_0.png"));
    EXPECT_EQ(spent->getPosition(), right->getPosition());
    driver.step(0.6);
    // The full heart has moved up 10 points and faded out, while the empty one was placed at its
    // old position.
    EXPECT_FLOAT_EQ(right->getPosition().y, 10.f);
    EXPECT_EQ(right->getOpacity(), 0);
    std::string shown = countdown(meter);
    driver.step(2.0);
    EXPECT_EQ(countdown(meter), shown);  // the countdown stopped

    // With a heart already recovering, the next one spent adds an hour to the stored time instead
    // of counting from now, so the seconds already waited are kept.
    long recovery = DataKeeper::getInstance()->getRecoverTime();
    meter->consumeHeart();
    EXPECT_EQ(DataKeeper::getInstance()->getRecoverTime(), recovery + 3600);
    EXPECT_EQ(DataKeeper::getInstance()->getHeart(), 1);
}

TEST_F(HeartMeterTest, ConsumeHeartWithNoHeartChangesNothing) {
    HeartMeter* meter = meterWith(0, now() + 3L * 3600 - 100);
    EXPECT_EQ(meter->consumeHeart(), 0.f);
    EXPECT_EQ(DataKeeper::getInstance()->getHeart(), 0);
    EXPECT_EQ(DataKeeper::getInstance()->getRecoverTime(), now() + 3L * 3600 - 100);
    EXPECT_TRUE(driver.logged("no heart"));
}

TEST_F(WidgetTest, StarMeterLightsTheFirstStars) {
    for (int lit : {0, 2, 3}) {
        StarMeter* meter = StarMeter::create(lit);
        ASSERT_EQ(meter->getChildrenCount(), 3u);
        EXPECT_EQ(meter->getStarNum(), lit);
        int litCount = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            auto* star = static_cast<StarIcon*>(meter->getChildren()[i]);
            EXPECT_EQ(star->getTag(), StarMeter::kStarTag);
            EXPECT_EQ(star->getId(), static_cast<int>(i));
            // The x positions are -20, 0 and 20, which centres the row on the meter's origin.
            EXPECT_FLOAT_EQ(star->getPosition().x, 20.f * i - 20.f);
            // A dark star is recognised by having no lit child at all, not by a hidden one.
            bool isLit = star->getChildByTag(StarIcon::kLitTag) != nullptr;
            EXPECT_EQ(isLit, static_cast<int>(i) < lit);
            litCount += isLit;
        }
        EXPECT_EQ(litCount, lit);
    }
}

// The two helpers read the scale and the position of the fill, which have to change together: it
// scales around its centre, so a smaller scale alone would pull in both ends.
class StatusMeterTest : public WidgetTest {
  protected:
    static float fillScale(StatusMeter* meter) {
        return meter->getChildByTag(StatusMeter::kFillTag)->getScaleX();
    }
    static float fillX(StatusMeter* meter) {
        return meter->getChildByTag(StatusMeter::kFillTag)->getPosition().x;
    }
};

TEST_F(StatusMeterTest, CreateClampsTheBarAndShrinksItTowardsTheLeft) {
    struct Case {
        long long max, value;
        float percent;
    };
    // The rows cover an excess value, a plain half, a negative value and a maximum of 0, which
    // must give 0 percent rather than a division by zero.
    for (const Case& c : {Case{10, 20, 100}, Case{100, 50, 50}, Case{100, -5, 0}, Case{0, 5, 0}}) {
        StatusMeter* meter = StatusMeter::create(kMeterVerAchievement, c.max, c.value);
        EXPECT_FLOAT_EQ(meter->getMeterPercent(), c.percent);
        EXPECT_FLOAT_EQ(fillScale(meter), c.percent / 100.f);
        // The 100-point fill keeps its left end at -50.
        EXPECT_FLOAT_EQ(fillX(meter) - 50.f * fillScale(meter), -50.f);
    }
    StatusMeter* meter = StatusMeter::create(kMeterVerHeroHp, 10, 10);
    EXPECT_EQ(meter->getContentSize(), (engine::Size{100, 10}));
    EXPECT_EQ(meter->getChildByTag(StatusMeter::kFrameTag)->getZOrder(), 1);
    EXPECT_EQ(meter->getChildByTag(StatusMeter::kFillTag)->getZOrder(), 2);
}

TEST_F(StatusMeterTest, SetPointMayOverfillButAddPointStaysWithinTheBar) {
    StatusMeter* meter = StatusMeter::create(kMeterVerAchievement, 10, 20);
    EXPECT_FALSE(meter->setPoint(20, false));
    EXPECT_FLOAT_EQ(meter->getMeterPercent(), 200.f);
    EXPECT_FLOAT_EQ(fillScale(meter), 2.f);
    EXPECT_TRUE(meter->setPoint(-3, false));
    EXPECT_FLOAT_EQ(meter->getMeterPercent(), 0.f);
    // The points keep the negative value although the bar stops at 0 percent.
    EXPECT_EQ(meter->getMeterStatusPoint(), -3);

    struct Step {
        long long delta;
        float percent;
        bool atEnd;
    };
    StatusMeter* hp = StatusMeter::create(kMeterVerBossHp, 100, 50);
    // Only the bar is clamped, the points run on: 50 + 30 = 80, then 130 shown as 100, then 130 -
    // 120 = 10, then -190 shown as 0. Points clamped at 100 would make the third step end at 0
    // instead of 10.
    for (const Step& s :
         {Step{30, 80, false}, Step{50, 100, true}, Step{-120, 10, false}, Step{-200, 0, true}}) {
        EXPECT_EQ(hp->addPoint(s.delta, false), s.atEnd) << s.delta;
        EXPECT_FLOAT_EQ(hp->getMeterPercent(), s.percent);
        EXPECT_FLOAT_EQ(fillScale(hp), s.percent / 100.f);
    }
}

TEST_F(StatusMeterTest, AnimatedChangeGlidesOverHalfASecond) {
    StatusMeter* meter = StatusMeter::create(kMeterVerBossHp, 100, 100);
    layer->addChild(meter);
    // The percentage changes at once and the fill follows evenly: after 0.25 of 0.5 s it is
    // halfway from 1 to 0.5, at 0.75. At the end its centre is at -25, so the left end is still at
    // -25 - 25 = -50.
    meter->setPoint(50, true);
    EXPECT_FLOAT_EQ(meter->getMeterPercent(), 50.f);
    EXPECT_FLOAT_EQ(fillScale(meter), 1.f);
    driver.step(0.25);
    EXPECT_NEAR(fillScale(meter), 0.75f, 1e-4);
    driver.step(0.25);
    EXPECT_NEAR(fillScale(meter), 0.5f, 1e-4);
    EXPECT_NEAR(fillX(meter), -25.f, 1e-3);
}

}  // namespace
}  // namespace widgets_test
