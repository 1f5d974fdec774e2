// The server's time reaches the game's clock through every answer, so a
// device clock moved back and forth pays nothing while the server is reached.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "DataKeeper.h"
#include "GameCalculator.h"
#include "ServerClientTest.h"
#include "TrustedClock.h"

namespace {

using ServerClockTest = ServerClientTest;

constexpr long long kYear = 365LL * 86400;

long long distanceFromRealTime(long long seconds) {
    return std::llabs(seconds - static_cast<long long>(std::time(nullptr)));
}

TEST_F(ServerClockTest, TheGameCountsByTheServersTimeWhateverTheDeviceClockSays) {
    // The test's device clock stands at the start of 2027; the server runs on real time.
    TrustedClock::listenToServerAnswers();  // as the game does at launch
    EXPECT_FALSE(TrustedClock::isTrusted());
    signUp();
    ASSERT_TRUE(TrustedClock::isTrusted()) << "the answer's Date header was not taken";
    EXPECT_LE(distanceFromRealTime(GameCalculator::nowSeconds()), 5);

    DataKeeper* keeper = DataKeeper::getInstance();
    keeper->setTotalEarn("5");
    keeper->setAppBGTime(GameCalculator::nowSeconds());
    keeper->setLastSeenTime(GameCalculator::nowSeconds());
    for (long long jump : {kYear, -kYear, -kYear, kYear}) {
        SCOPED_TRACE(jump);
        driver->advanceClock(jump);
        refreshPresents();  // any answer
        EXPECT_LE(distanceFromRealTime(GameCalculator::nowSeconds()), 5);
        EXPECT_FALSE(GameCalculator::rebaseIfClockBehind());
        EXPECT_LE(GameCalculator::secondsAway(), 5) << "moving the clock pays nothing";
    }
}

}  // namespace
