// The launchers: each forwards to the installed host with its arguments, the
// host's callbacks reach the game, and with no host every call fails cleanly.
#include <gtest/gtest.h>

#include <functional>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "framework/GameSettings.h"
#include "framework/HxAdLauncher.h"
#include "framework/HxApp2AppLauncher.h"
#include "framework/HxCryptoLauncher.h"
#include "framework/HxGameCenterLauncher.h"
#include "framework/HxHostLauncher.h"
#include "framework/HxInAppPurchaseLauncher.h"
#include "framework/HxLocalPushLauncher.h"
#include "framework/HxPushLauncher.h"
#include "framework/HxSocialLauncher.h"
#include "framework/HxTrackerLauncher.h"
#include "framework/HxUtilityLauncher.h"
#include "host/recording/RecordingHost.h"

namespace {

using host::HostCall;

// Thirty-two characters, the length the settings tests expect of valueKey. Its text is distinctive
// enough for the crypto test to search log lines for it.
const std::string kKey = "0123456789abcdefghijklmnopqrstuv";

// Collects log lines for as long as it lives. The sink is global and its lambda holds this, so the
// destructor has to put the previous sink back, or later log calls would write into a dead object.
class LogCapture {
  public:
    LogCapture() {
        // setLogSink hands back the sink it replaces, which is kept in old_ for the destructor.
        old_ = engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { engine::setLogSink(old_); }
    std::vector<std::string> lines;

  private:
    engine::LogSink old_;
};

// Googletest builds a new fixture for each test, so the recorded calls and the host's answers
// start fresh. The launchers hold a pointer to host_, so TearDown uninstalls it before the member
// is destroyed.
class Launchers : public ::testing::Test {
  protected:
    void SetUp() override { HxHostLauncher::install(&host_); }
    void TearDown() override { HxHostLauncher::uninstall(); }
    host::RecordingHost host_;
};

// Runs a table of launcher calls and compares what the recording host noted with the expected name
// and arguments. Arguments are compared as text: true becomes "true" and 3600 becomes "3600".
TEST_F(Launchers, EachOperationReachesTheHostWithItsArguments) {
    engine::FileUtils::getInstance().setWritablePath(::testing::TempDir() + "launchers");
    GameSettings settings;
    settings.iosStoreUrl = "https://apps.example.com/app";
    // openAppStore builds its link from the installed iosStoreUrl, so the settings must be in
    // place before the table runs.
    GameSettings::install(settings);

    struct Case {
        std::function<void()> call;
        HostCall expected;
    };
    // The score 9000000000123 does not fit in 32 bits, so a narrowing on the way would show. In
    // the store link the package name is percent-encoded: the space becomes %20, & becomes %26 and
    // = becomes %3D, which keeps "&x=1" inside the id instead of adding a parameter.
    const Case cases[] = {
        {[] { HxGameCenterLauncher::postScore(9000000000123LL, "lv"); },
         {"postScore", {"9000000000123", "lv"}}},
        {[] { HxGameCenterLauncher::showScore("exp"); }, {"showScore", {"exp"}}},
        {[] { HxAdLauncher::openURL("https://a.example/?la=ja"); },
         {"openURL", {"https://a.example/?la=ja"}}},
        {[] { HxAdLauncher::showInterstitial(true); }, {"showInterstitial", {"true"}}},
        {[] { HxAdLauncher::showExitAd(); }, {"showExitAd", {}}},
        {[] { HxPushLauncher::registerUserNotification(); }, {"registerUserNotification", {}}},
        {[] { HxLocalPushLauncher::pushCreate(1, 3600, "Come back!"); },
         {"pushCreate", {"1", "3600", "Come back!"}}},
        {[] { HxLocalPushLauncher::pushKill(1); }, {"pushKill", {"1"}}},
        {[] { HxSocialLauncher::postSNS("my id 123", "", 0); },
         {"tweet", {"my id 123", "", "0", ""}}},  // no scene, no picture
        {[] { HxInAppPurchaseLauncher::requestPurchase("p.jewel.5"); },
         {"purchaseItem", {"p.jewel.5"}}},
        {[] { HxInAppPurchaseLauncher::requestPurchasePrice("p.jewel.1"); },
         {"requestPrice", {"p.jewel.1"}}},
        {[] { HxApp2AppLauncher::openAppStore("com.other app&x=1"); },
         {"openURL", {"https://apps.example.com/app?id=com.other%20app%26x%3D1"}}},
        {[] { HxTrackerLauncher::trackLog("ContentView", "View_MainScene"); },
         {"trackLog", {"ContentView", "View_MainScene"}}},
    };
    for (const auto& c : cases) {
        // Emptying the list first means the one call found afterwards belongs to this case. The
        // size check is an ASSERT because the next line reads element 0.
        host_.clearCalls();
        c.call();
        ASSERT_EQ(host_.calls().size(), 1u) << c.expected.name;
        EXPECT_EQ(host_.calls()[0], c.expected);
    }
    // Settings are shared by the whole process, so the defaults go back in for the tests that
    // follow.
    GameSettings::install({});
}

// The answers come from plain fields of the host. movieRewardsAvailable is flipped halfway, so an
// answer remembered from the first question would fail the last check.
TEST_F(Launchers, QueriesAnswerWhatTheHostSays) {
    host_.appVersion = "1.2.3";
    host_.movieRewardsAvailable = false;
    host_.installedPackages = {"com.partner.one"};
    EXPECT_EQ(HxUtilityLauncher::getAppVersion(), "1.2.3");
    EXPECT_FALSE(HxAdLauncher::canShowMovieRewards());
    EXPECT_TRUE(HxApp2AppLauncher::isInstalled("com.partner.one"));
    EXPECT_FALSE(HxApp2AppLauncher::isInstalled("com.partner.two"));
    host_.movieRewardsAvailable = true;
    EXPECT_TRUE(HxAdLauncher::canShowMovieRewards());
}

TEST_F(Launchers, TweetSharesAScreenshotAndReportsDoneAtOnce) {
    engine::FileUtils::getInstance().setWritablePath(::testing::TempDir() + "tweet");
    const std::string shot = engine::FileUtils::getInstance().getWritablePath() + "screenshot.jpg";
    // A picture left by an earlier run would satisfy the existence check below, so it is deleted
    // first.
    std::remove(shot.c_str());
    auto& director = engine::Director::getInstance();
    director.setFrameSize({64, 114});
    // The screenshot needs a running scene. Without one the picture argument stays empty, as the
    // postSNS case in the table above shows.
    director.runWithScene(engine::Scene::create());

    std::vector<bool> done;
    // The callback itself checks that the host already has the tweet, which fixes the order: host
    // first, then done. It runs before tweet returns, so capturing locals by reference is fine
    // here.
    HxSocialLauncher::tweet("Level 50!", "https://s.example/Grazmoor/?la=en", 1, nullptr,
                            [&](bool ok) {
                                EXPECT_EQ(host_.callsNamed("tweet").size(), 1u);
                                done.push_back(ok);
                            });
    EXPECT_EQ(done, std::vector<bool>{true});
    // The arguments are the text, the link, the number of the service and the picture path, in
    // that order.
    const auto args = host_.callsNamed("tweet").at(0).args;
    EXPECT_EQ(args[2], "1");
    EXPECT_EQ(args[3], shot);
    EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(shot));
    // The director is shared too. Its scene is dropped so that tests expecting no scene, such as
    // the table above, still find none.
    director.reset();
}

TEST_F(Launchers, RewardMovieCallbacksReachTheLatestRequestOnly) {
    std::vector<std::string> events;
    auto record = [&](const std::string& tag) {
        return [&events, tag](bool flag) { events.push_back(tag + (flag ? "+" : "-")); };
    };
    HxAdLauncher::showMovieRewards(nullptr, record("oldIncentive"), record("oldComplete"));
    HxAdLauncher::showMovieRewards(nullptr, record("incentive"), record("complete"));
    EXPECT_EQ(host_.callsNamed("showMovieRewards").size(), 2u);

    host_.fireMovieIncentive(true);
    host_.fireMovieComplete(false);
    EXPECT_EQ(events, (std::vector<std::string>{"incentive+", "complete-"}));
    EXPECT_FALSE(HxAdLauncher::hasPendingMovie());

    // After the close the record is gone: late callbacks reach nobody.
    host_.fireMovieIncentive(true);
    host_.fireMovieComplete(true);
    EXPECT_EQ(events.size(), 2u);
}

// The launcher takes a reference of its own while the movie is pending. The count goes from 1 to 2
// on the request and back to 1 on completion, leaving just the reference the test got from new.
TEST_F(Launchers, MovieKeepsItsNodeAliveUntilClosed) {
    auto* node = new engine::Node();
    HxAdLauncher::showMovieRewards(node, nullptr, [](bool) {});
    EXPECT_EQ(node->referenceCount(), 2u);
    host_.fireMovieComplete(true);
    EXPECT_EQ(node->referenceCount(), 1u);
    node->release();
}

// The launcher has to let go of the finished movie's record before it runs the complete callback.
// If it cleared the record afterwards, it would wipe out the request the callback has just made.
TEST_F(Launchers, CompleteCallbackMayStartTheNextMovie) {
    int secondCompleted = 0;
    HxAdLauncher::showMovieRewards(nullptr, nullptr, [&](bool) {
        HxAdLauncher::showMovieRewards(nullptr, nullptr, [&](bool) { ++secondCompleted; });
    });
    host_.fireMovieComplete(true);
    // What is pending now is the second movie, started from inside the first one's callback. Its
    // own completion then runs the inner callback once.
    EXPECT_TRUE(HxAdLauncher::hasPendingMovie());
    host_.fireMovieComplete(true);
    EXPECT_EQ(secondCompleted, 1);
}

// Writes each answer as one line of text, so a single vector comparison checks kind, values and
// order. std::to_string prints a bool as 1 or 0: a successful purchase without an alert reads
// "purchase 1 p.jewel.5 0".
class ShopSpy : public HxInAppPurchaseRecieverDelegate {
  public:
    void purchaseResult(bool ok, const std::string& id, bool showAlert) override {
        events.push_back("purchase " + std::to_string(ok) + " " + id + " " +
                         std::to_string(showAlert));
    }
    void purchaseResultWithReceipt(bool ok, const std::string& id, bool showAlert,
                                   const std::string& receipt,
                                   const std::string& signature) override {
        events.push_back("receipt " + std::to_string(ok) + " " + id + " " +
                         std::to_string(showAlert) + " " + receipt + " " + signature);
    }
    void priceResult(const std::string& price, const std::string& id) override {
        events.push_back("price " + price + " " + id);
    }
    std::vector<std::string> events;
};

TEST_F(Launchers, PurchaseAnswersReachTheOneDelegate) {
    auto* receiver = HxInAppPurchaseReciever::sharedInstance();
    host_.firePurchaseResult(true, "p.jewel.1");  // no delegate: dropped
    {
        // The inner scope destroys the spy while it is still the delegate. The null check after
        // the brace therefore relies on the delegate's destruction clearing the receiver's
        // pointer.
        ShopSpy shop;
        receiver->setDelegate(&shop);
        host_.firePurchaseResult(true, "p.jewel.5");
        // A failed purchase still carries its receipt and signature through to the delegate.
        host_.firePurchaseResultWithReceipt(false, "p.jewel.15", "rcpt", "sig");
        host_.firePriceResult("$0.99", "p.jewel.1");
        EXPECT_EQ(shop.events, (std::vector<std::string>{"purchase 1 p.jewel.5 0",
                                                         "receipt 0 p.jewel.15 0 rcpt sig",
                                                         "price $0.99 p.jewel.1"}));
    }
    // The shop closed without clearing itself; a late answer must not reach it.
    EXPECT_EQ(receiver->getDelegate(), nullptr);
    host_.firePurchaseResult(true, "p.jewel.5");
}

TEST_F(Launchers, CryptoRoundTripsAndReportsBadValuesWithoutShowingThem) {
    const std::string cipher = HxCryptoLauncher::aesEncrypt("123456789012345678901234567890", kKey);
    EXPECT_EQ(HxCryptoLauncher::aesDecrypt(cipher, kKey), "123456789012345678901234567890");
    // aesDecrypt returns an empty string both for an encrypted empty value and for a failure.
    // tryAesDecrypt tells them apart: it holds "" here, but tests false for the wrong key below.
    EXPECT_EQ(HxCryptoLauncher::aesDecrypt(HxCryptoLauncher::aesEncrypt("", kKey), kKey), "");
    EXPECT_EQ(HxCryptoLauncher::tryAesDecrypt(HxCryptoLauncher::aesEncrypt("", kKey), kKey), "");

    const std::string otherKey = "ZYXWVUTSRQPONMLKJIHGFEDCBA987654";
    // Capture starts after the successful calls, so the two expected lines come from the wrong key
    // in aesDecrypt and the short key in aesEncrypt.
    LogCapture log;
    EXPECT_EQ(HxCryptoLauncher::aesDecrypt(cipher, otherKey), "");
    EXPECT_FALSE(HxCryptoLauncher::tryAesDecrypt(cipher, otherKey));
    EXPECT_EQ(HxCryptoLauncher::aesEncrypt("7", "short key"), "");
    ASSERT_EQ(log.lines.size(), 2u);  // tryAesDecrypt leaves reporting to its caller
    for (const auto& line : log.lines) {
        for (const std::string& secret : {kKey, otherKey, cipher, std::string("short key")}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
        // These are the first ten characters of the plain value, so a message quoting only part of
        // it is caught as well.
        EXPECT_EQ(line.find("1234567890"), std::string::npos) << line;
    }
}

// Uses no fixture, so nothing installs a host. The calls must stay in the same order as the
// expected lines further down.
TEST(LaunchersWithoutHost, EveryCallLogsOnceAndReturnsItsFailureValue) {
    HxHostLauncher::uninstall();
    LogCapture log;
    bool tweetDone = false;
    int movieCallbacks = 0;
    EXPECT_EQ(HxCryptoLauncher::aesEncrypt("1", kKey), "");
    EXPECT_EQ(HxCryptoLauncher::aesDecrypt("AAAA", kKey), "");
    EXPECT_FALSE(HxCryptoLauncher::tryAesDecrypt("AAAA", kKey));
    EXPECT_EQ(HxUtilityLauncher::getAppVersion(), "");
    EXPECT_FALSE(HxAdLauncher::canShowMovieRewards());
    EXPECT_FALSE(HxApp2AppLauncher::isInstalled("com.partner.one"));
    HxAdLauncher::showMovieRewards(
        nullptr, [&](bool) { ++movieCallbacks; }, [&](bool) { ++movieCallbacks; });
    EXPECT_FALSE(HxAdLauncher::hasPendingMovie());
    // The callback would set the flag whatever it was passed, so a flag still false proves that it
    // did not run at all.
    HxSocialLauncher::tweet("t", "u", 1, nullptr, [&](bool) { tweetDone = true; });
    EXPECT_FALSE(tweetDone);
    HxGameCenterLauncher::postScore(1, "lv");
    HxTrackerLauncher::trackLog("Event", "Review");

    // One line for each call that needs the host, in call order. tryAesDecrypt reports under
    // aesDecrypt, hence the two equal lines, and hasPendingMovie adds none.
    const std::vector<std::string> expected = {
        "host missing: aesEncrypt",          "host missing: aesDecrypt",
        "host missing: aesDecrypt",          "host missing: getAppVersion",
        "host missing: canShowMovieRewards", "host missing: isInstalled",
        "host missing: showMovieRewards",    "host missing: tweet",
        "host missing: postScore",           "host missing: trackLog"};
    EXPECT_EQ(log.lines, expected);
    EXPECT_EQ(movieCallbacks, 0);
}

}  // namespace
