// Big-number strings and the economy formulas.
#include "DataKeeper.h"
#include "GameCalculator.h"
#include "GameController.h"
#include "GameSession.h"

namespace {
// Checks exact arithmetic on signed decimal strings, and the game formulas for prices, rewards,
// offline earnings, hearts, magic and hero strength. The string and strength tests call the
// calculator directly with their inputs. The economy tests first start the game and load the
// shared keeper, because those formulas take levels, prices and times from it. They set these
// values in the keeper's memory, use the driver's clock where time matters, and compare the
// result.
struct BigCase {
    const char* a;
    const char* b;
    const char* sum;
    const char* difference;
    const char* product;
    const char* quotient;
};

TEST(BigNumberTest, SignCasesAreExactAndCanonical) {
    // Division truncates toward zero, so -7 / 2 is -3 and not -4. A zero result carries no minus
    // sign, as -1 / 2 and -5 + 5 show.
    const BigCase cases[] = {
        {"5", "8", "13", "-3", "40", "0"},  {"-3", "8", "5", "-11", "-24", "0"},
        {"7", "2", "9", "5", "14", "3"},    {"-7", "2", "-5", "-9", "-14", "-3"},
        {"7", "-2", "5", "9", "-14", "-3"}, {"-7", "-2", "-9", "-5", "14", "3"},
        {"-1", "2", "1", "-3", "-2", "0"},  {"0", "5", "5", "-5", "0", "0"},
        {"5", "5", "10", "0", "25", "1"},   {"-5", "5", "0", "-10", "-25", "-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " and " + c.b);
        EXPECT_EQ(GameCalculator::stringSum(c.a, c.b), c.sum);
        EXPECT_EQ(GameCalculator::stringSubtraction(c.a, c.b), c.difference);
        EXPECT_EQ(GameCalculator::stringMultiplication(c.a, c.b), c.product);
        EXPECT_EQ(GameCalculator::stringDivision(c.a, c.b), c.quotient);
    }
}

TEST(BigNumberTest, ThirtyDigitProductIsExact) {
    // (10^30 - 1)^2 is 10^60 - 2 x 10^30 + 1: 29 nines, an 8, 29 zeros and a 1. A 64-bit integer
    // or a double would lose digits here.
    EXPECT_EQ(GameCalculator::stringMultiplication("999999999999999999999999999999",
                                                   "999999999999999999999999999999"),
              "999999999999999999999999999998000000000000000000000000000001");
    EXPECT_EQ(GameCalculator::stringMultiplication("100000000000000000000000000000",
                                                   "100000000000000000000000000000"),
              "1" + std::string(58, '0'));
}

// The quick long division for divisors of up to 96 bits gives what the
// integer type's own division gives, at every sign and size around the limit.
TEST(BigNumberTest, DivisionMatchesTheIntegerTypeOnEitherSideOfNinetySixBits) {
    using BigInt = GameCalculator::BigInt;
    const BigInt huge = boost::multiprecision::pow(BigInt(3), 20000) + 12345;
    const BigInt one = 1;
    const BigInt divisors[] = {1,
                               2,
                               7,
                               BigInt("23828401397430000000000"),
                               (one << 64) - 1,
                               (one << 95) + 3,
                               (one << 96) - 1,
                               one << 96,
                               (one << 130) + 1};
    const BigInt dividends[] = {0, 5, (one << 96) - 1, huge, huge * huge + 1};
    for (const BigInt& d : divisors) {
        for (const BigInt& n : dividends) {
            for (int signs = 0; signs < 4; ++signs) {
                const BigInt a = signs & 1 ? BigInt(-n) : n;
                const BigInt b = signs & 2 ? BigInt(-d) : d;
                EXPECT_EQ(GameCalculator::divide(a, b), a / b) << a % 1000 << " / " << b;
            }
        }
    }
}

TEST(BigNumberTest, EveryTextReadsAsItsDecimalValueOrAsZeroWithALogLine) {
    test::Driver driver;  // captures the log
    // Accepted text is at most one minus followed by at least one digit, with nothing before or
    // after. Leading zeros are dropped and do not mean octal. Other text counts as zero as a
    // whole: "1e3" gives 0, not the 1 a prefix parser would return.
    const struct {
        const char* text;
        const char* value;
        bool logged;
    } cases[] = {
        {"010", "10", false},
        {"09", "9", false},
        {"0", "0", false},
        {"000", "0", false},
        {"-0", "0", false},
        {"-007", "-7", false},
        {"0777", "777", false},
        {"00000000000000000000123456789012345678901234567890", "123456789012345678901234567890",
         false},
        {"", "0", true},
        {"-", "0", true},
        {"12\r", "0", true},
        {"0x10", "0", true},
        {"+5", "0", true},
        {" 5", "0", true},
        {"1e3", "0", true},
        {"1,000", "0", true},
        {"--1", "0", true},
        {"\xff", "0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // Without this, a line logged for an earlier text would satisfy the check for a later one.
        driver.clearLog();
        // Adding "0" leaves the value alone, so the sum shows how the text was read; the next
        // check takes the conversion functions directly.
        EXPECT_EQ(GameCalculator::stringSum(c.text, "0"), c.value);
        EXPECT_EQ(GameCalculator::toString(GameCalculator::toBigInt(c.text)), c.value);
        EXPECT_EQ(driver.logged("not a big number"), c.logged);
    }
    // Read as octal, the product would be 64.
    EXPECT_EQ(GameCalculator::stringMultiplication("010", "010"), "100");
    // A zero divisor yields "0" rather than an exception or a crash.
    EXPECT_EQ(GameCalculator::stringDivision("12", "0"), "0");
}

class EconomyTest : public GameSession {
  protected:
    void SetUp() override {
        ASSERT_TRUE(GameController::sharedInstance()->initData());
        keeper = DataKeeper::getInstance();
        keeper->fetch();
    }
    // Changes the loaded row in memory without saving it; `id` must be one of the imported kinds.
    void setLevel(int id, int level) { keeper->getMonsterData(id)->setLevel(level); }
    // Sets kind `id`'s price in memory, for the formulas that read it.
    void setPrice(int id, const std::string& price) {
        keeper->getMonsterMaster(id)->setPrice(price);
    }
    DataKeeper* keeper = nullptr;
};

TEST_F(EconomyTest, OfflineEarningsCountWholeTicks) {
    keeper->setTotalEarn("7");
    keeper->setAppBGTime(static_cast<long>(driver->now()) - 4);
    EXPECT_EQ(GameCalculator::bgEarnCheck(), "0");
    keeper->setAppBGTime(static_cast<long>(driver->now()) - 12);
    EXPECT_EQ(GameCalculator::bgEarnCheck(), "14");
    keeper->setAppBGTime(static_cast<long>(driver->now()) + 10);
    EXPECT_EQ(GameCalculator::bgEarnCheck(), "0") << "a clock set back pays nothing, not less";
}

TEST_F(EconomyTest, HeartsComeBackByTheHour) {
    // One heart per full hour of the countdown passed: the heart of a
    // deadline exactly an hour away is back already.
    struct {
        long long offset;
        long long hearts;
        bool pending;
    } cases[] = {{-10, 3, false}, {0, 3, false},       {1, 2, true},        {3599, 2, true},
                 {3600, 2, true}, {3601, 1, true},     {90L * 60, 1, true}, {7200, 1, true},
                 {7201, 0, true}, {5L * 3600, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        keeper->setHeart(0);
        keeper->setRecoverTime(static_cast<long>(driver->now() + c.offset));
        GameCalculator::bgRecoverTimeCheck();
        EXPECT_EQ(keeper->getHeart(), c.hearts);
        EXPECT_EQ(keeper->getRecoverTime() != 0, c.pending);
    }
    keeper->setHeart(1);
    keeper->setRecoverTime(0);
    GameCalculator::bgRecoverTimeCheck();
    EXPECT_EQ(keeper->getHeart(), 1) << "nothing pending, nothing changes";
}

TEST_F(EconomyTest, HeartsAreNeverTakenAndNeverHeldBackLongerThanTheyNeed) {
    const long now = static_cast<long>(driver->now());
    // Two hearts with a deadline a year out (set while the clock ran ahead).
    keeper->setHeart(2);
    keeper->setRecoverTime(now + 365L * 86400);
    GameCalculator::bgRecoverTimeCheck();
    EXPECT_EQ(keeper->getHeart(), 2) << "not taken";
    EXPECT_EQ(keeper->getRecoverTime(), now + 3600) << "one missing heart needs one hour";
    driver->advanceClock(3600);
    GameCalculator::bgRecoverTimeCheck();
    EXPECT_EQ(keeper->getHeart(), 3);
    EXPECT_EQ(keeper->getRecoverTime(), 0);
}

TEST_F(EconomyTest, AClockSeenBehindTheMarksRebasesThemInsteadOfFreezing) {
    const long now = static_cast<long>(driver->now());
    const long year = 365L * 86400;
    keeper->setTotalEarn("5");
    keeper->setAppBGTime(now + year);
    keeper->setLastSeenTime(now + year);
    keeper->setLastLogInTime(now + year);
    keeper->setHeart(1);
    keeper->setRecoverTime(now + year + 7200);
    EXPECT_TRUE(GameCalculator::rebaseIfClockBehind());
    EXPECT_EQ(keeper->getAppBGTime(), now);
    EXPECT_EQ(keeper->getLastSeenTime(), now);
    EXPECT_EQ(keeper->getLastLogInTime(), now);
    EXPECT_EQ(keeper->getRecoverTime(), now + 7200);
    EXPECT_EQ(GameCalculator::bgEarnCheck(), "0");
    EXPECT_FALSE(GameCalculator::rebaseIfClockBehind()) << "once";
    driver->advanceClock(3600);
    EXPECT_EQ(GameCalculator::bgEarnCheck(), "3600") << "an hour later an hour pays again";

    // Within a minute behind is no clock set back: nothing moves, nothing pays.
    keeper->setAppBGTime(static_cast<long>(driver->now()) + 60);
    EXPECT_FALSE(GameCalculator::rebaseIfClockBehind());
    EXPECT_EQ(GameCalculator::bgEarnCheck(), "0");
}

TEST_F(EconomyTest, PurchasePriceGrowsByTheTruncatedFactor) {
    // Each entry is 1.5^(level + 1) cut to a whole number before the price is applied. At level 3,
    // 1.5^4 = 5.0625 becomes 5, so the price is 500 and not 506.
    const int factors[] = {1, 2, 3, 5, 7, 11, 17, 25, 38, 57, 86, 129, 194};
    setPrice(3, "100");
    for (int level = 0; level <= 12; ++level) {
        setLevel(3, level);
        EXPECT_EQ(GameCalculator::getEquipmentLevelUpPrice(3), std::to_string(factors[level] * 100))
            << "level " << level;
    }
    setLevel(3, 2000);  // far beyond a double: still an exact, positive price
    std::string huge = GameCalculator::getEquipmentLevelUpPrice(3);
    // 1.5^2001 has 353 digits, while a double ends near 1.8 x 10^308.
    EXPECT_GT(huge.size(), 300u);
    EXPECT_NE(huge[0], '-');
    // An id without a master row prices at "0".
    EXPECT_EQ(GameCalculator::getEquipmentLevelUpPrice(99), "0");
}

TEST_F(EconomyTest, GoldAffordsAPurchaseWhenItIsAtLeastThePrice) {
    // Kind 1 at level 0 costs its price (factor 1).
    setLevel(1, 0);
    const std::string big = "9" + std::string(40, '0');
    struct {
        const char* price;
        std::string gold;
        bool affordable;
    } cases[] = {{"100", "100", true},
                 {"100", "99", false},
                 {"100", "101", true},
                 {"100", "1000", true},
                 {"100", "0100", true},
                 {"100", "099", false},
                 {"100", "-1000", false},
                 {"100", "0", false},
                 {"0", "0", true},
                 {"100", "gold", false},
                 {"9", big, true},
                 {big.c_str(), big, true},
                 {big.c_str(), "8" + std::string(40, '9'), false}};
    for (const auto& c : cases) {
        setPrice(1, c.price);
        keeper->setExp(c.gold);
        EXPECT_EQ(GameCalculator::canAfford(1), c.affordable) << c.gold << " for " << c.price;
    }
    // A new level prices the kind anew.
    setPrice(1, "100");
    keeper->setExp("150");
    setLevel(1, 1);
    EXPECT_FALSE(GameCalculator::canAfford(1)) << "200 at level 1";
}

TEST_F(EconomyTest, RewardRoundsThePriceUpToTheNextLeadingDigit) {
    // With nothing owned the reward prices kind 1 at level 0 (factor 1).
    struct {
        const char* price;
        const char* reward;
    } cases[] = {{"2345", "3000"},
                 {"2000", "3000"},
                 {"5", "6"},
                 {"98", "100"},
                 {"123456789012", "200000000000"}};
    // The leading digit goes up by one and the rest become zeros, even for a round price: 2000
    // gives 3000. A leading 9 carries over, so 98 gives 100.
    for (const auto& c : cases) {
        setPrice(1, c.price);
        EXPECT_EQ(GameCalculator::getPresentExp(), c.reward) << c.price;
    }
}

TEST_F(EconomyTest, RewardUsesTheHighestOwnedKind) {
    // Kind 2 has the higher level, yet kind 5 sets the reward: the highest id counts, not the
    // highest level.
    setLevel(2, 3);
    setLevel(5, 1);
    setPrice(5, "600");  // level 1: 600 x 2 = 1200
    EXPECT_EQ(GameCalculator::getPresentExp(), "2000");
}

TEST(FormulaTest, MagicAndHeroStrength) {
    EXPECT_EQ(GameCalculator::getMagicUnlockJewel(0), 8);
    EXPECT_EQ(GameCalculator::getMagicUnlockJewel(1), 10);
    EXPECT_EQ(GameCalculator::getMagicUnlockJewel(2), 12);
    // The factor is twice the level, except that level 0 gives 1, so a product with it is not
    // wiped out.
    EXPECT_EQ(GameCalculator::getMagicMagnification(0), 1);
    EXPECT_EQ(GameCalculator::getMagicMagnification(1), 2);
    EXPECT_EQ(GameCalculator::getMagicMagnification(5), 10);
    struct {
        // The rows fit 100 x level^1.4 for hp and a fiftieth of that for attack, both truncated:
        // level 10 gives 2511 and 50. Levels of 0 and below give 0.
        long long level, hp, attack;
    } cases[] = {{1, 100, 2}, {10, 2511, 50}, {100, 63095, 1261}, {0, 0, 0}, {-4, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameCalculator::getHeroHp(c.level), c.hp) << c.level;
        EXPECT_EQ(GameCalculator::getHeroAtack(c.level), c.attack) << c.level;
    }
}
}  // namespace
