// The game's clock follows the server's time from its answers, and refuses
// answers that cannot be the time.
#include "DataKeeper.h"
#include "GameCalculator.h"
#include "GameSession.h"
#include "TrustedClock.h"

namespace {

constexpr const char* kServerDate = "Sun, 03 Jan 2027 14:05:00 GMT";
constexpr long long kServerTime = 1798985100;  // that date
constexpr long long kDay = 86400;

class TrustedClockTest : public GameSession {
  protected:
    void SetUp() override {
        keeper = DataKeeper::getInstance();
        keeper->fetch();
    }
    // Puts the device clock at `deviceTime`.
    void deviceAt(long long deviceTime) { driver->advanceClock(deviceTime - driver->now()); }
    DataKeeper* keeper = nullptr;
};

TEST_F(TrustedClockTest, HttpDatesAreReadExactlyAndAnythingElseIsNot) {
    struct {
        const char* text;
        long long seconds;
    } cases[] = {
        {kServerDate, kServerTime},
        {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
        {"Tue, 19 Jan 2038 03:14:07 GMT", 2147483647},
        {"Tue, 29 Feb 2028 23:59:59 GMT", 1835481599},
        {"", -1},
        {"yesterday", -1},
        {"Sun, 03 Jan 2027 14:05:00", -1},        // no zone
        {"Sun, 03 Jan 2027 14:05:00 CET", -1},    // not GMT
        {"Sun, 03 Foo 2027 14:05:00 GMT", -1},    // no month
        {"Sun, 03 Jan 2027 25:05:00 GMT", -1},    // no hour
        {"Sun, 03 Jan 2027 14:05:00 GMT x", -1},  // trailing text
    };
    for (const auto& c : cases) EXPECT_EQ(TrustedClock::parseHttpDate(c.text), c.seconds) << c.text;
}

TEST_F(TrustedClockTest, AFreshServerTimeCorrectsTheDeviceClockForADay) {
    deviceAt(kServerTime + 365 * kDay);  // the device a year ahead
    EXPECT_FALSE(TrustedClock::isTrusted()) << "no answer yet";
    EXPECT_EQ(TrustedClock::now(), kServerTime + 365 * kDay);

    ASSERT_TRUE(TrustedClock::noteServerDate(kServerDate));
    EXPECT_TRUE(TrustedClock::isTrusted());
    EXPECT_EQ(TrustedClock::now(), kServerTime);
    EXPECT_EQ(GameCalculator::nowSeconds(), kServerTime);
    driver->advanceClock(3600);
    EXPECT_EQ(TrustedClock::now(), kServerTime + 3600) << "time runs on with the device";

    driver->advanceClock(kDay);  // more than a day since the answer
    EXPECT_FALSE(TrustedClock::isTrusted());
    EXPECT_EQ(TrustedClock::now(), driver->now());

    // A device clock put right after the answer leaves the offset behind.
    ASSERT_TRUE(TrustedClock::noteServerDate("Mon, 04 Jan 2027 15:05:00 GMT"));
    deviceAt(kServerTime + kDay + 3600 + 60);
    EXPECT_FALSE(TrustedClock::isTrusted()) << "the corrected time would be a year back";
    EXPECT_EQ(TrustedClock::now(), driver->now());
}

TEST_F(TrustedClockTest, ServerTimesThatCannotBeTheTimeAreRefusedAndTheOffsetKept) {
    deviceAt(kServerTime);
    ASSERT_TRUE(TrustedClock::noteServerDate(kServerDate));
    const long long offset = keeper->getServerTimeOffset();
    for (const char* bad : {"", "garbage", "Thu, 01 Jan 1970 00:00:00 GMT",
                            "Fri, 01 Jan 2100 00:00:00 GMT", "Sun, 03 Jan 2027 13:00:00 GMT"}) {
        EXPECT_FALSE(TrustedClock::noteServerDate(bad)) << bad;
        EXPECT_EQ(keeper->getServerTimeOffset(), offset) << bad;
        EXPECT_EQ(keeper->getServerTimeSeen(), kServerTime) << bad;
    }
    EXPECT_TRUE(TrustedClock::noteServerDate("Sun, 03 Jan 2027 14:04:30 GMT"))
        << "half a minute back is a clock's jitter";
}

TEST_F(TrustedClockTest, DeviceClocksAtTheEdgesOfTheKeptTimesGiveDefinedTimes) {
    for (long long device :
         {0LL, 2147483647LL, kServerTime + 10LL * 365 * kDay, kServerTime - 10LL * 365 * kDay}) {
        SCOPED_TRACE(device);
        deviceAt(device);
        EXPECT_EQ(GameCalculator::nowSeconds(), static_cast<std::int32_t>(device));
        ASSERT_TRUE(TrustedClock::noteServerDate(kServerDate));
        EXPECT_EQ(GameCalculator::nowSeconds(), kServerTime);
        keeper->setServerTimeSeen(0);  // forget it for the next device time
    }
}

}  // namespace
