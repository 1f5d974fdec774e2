// The desktop host's local services: files a test (or a curious player) can
// read, links opened without a shell, answers on the main thread.
#include <gtest/gtest.h>
#include <picojson.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/MovieOverlay.h"
#include "host/recording/RecordingHost.h"

namespace {

namespace fs = std::filesystem;

// A file that does not exist reads as empty text, which the link test uses while it waits for the
// opener to write.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

picojson::value parseJson(const std::string& text) {
    picojson::value value;
    // picojson returns its error message, so empty text means success. A failure is recorded but
    // does not stop the caller, which goes on with whatever value was parsed.
    EXPECT_EQ(picojson::parse(value, text), "") << text;
    return value;
}

// Gives each test a folder named after it, a clock that stands still and a captured log, so that
// file contents, due times and messages can be compared exactly.
class DesktopHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("desktop_host_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // The host picks up files it finds in this folder, so leftovers from an earlier run would
        // change the result.
        fs::remove_all(dir_);
        ASSERT_TRUE(engine::FileUtils::getInstance().setWritablePath(dir_.string()));
        engine::Clock::setSource([] { return std::int64_t{1767225600}; });
        oldSink_ = engine::setLogSink([this](const std::string& line) { log_.push_back(line); });
    }
    void TearDown() override {
        // The sink points into this fixture and must be replaced before the fixture is destroyed.
        engine::setLogSink(oldSink_);
        // Drops the test's clock as well. One test installs a clock that refers to a local
        // variable, which no longer exists at this point.
        engine::Clock::setSource({});
        engine::Director::getInstance().reset();
    }
    fs::path dir_;
    std::vector<std::string> log_;
    engine::LogSink oldSink_;
};

TEST_F(DesktopHostTest, LeaderboardKeepsTheBestScorePerBoard) {
    {
        host::DesktopHost host;
        host.postScore(120, "level");
        host.postScore(90, "level");
        host.postScore(9007199254740993LL, "exp");  // beyond a double's exact range
    }
    // The first host is gone, so the scores it compares with can only come from the file.
    host::DesktopHost later;
    later.postScore(121, "level");
    // One less than the stored score. As doubles the two would be equal, so the result below
    // depends on exact integers.
    later.postScore(9007199254740992LL, "exp");
    const auto boards = parseJson(readFile(dir_ / "leaderboards.json"));
    EXPECT_EQ(boards.get("level").to_str(), "121");
    EXPECT_EQ(boards.get("exp").to_str(), "9007199254740993");
}

TEST_F(DesktopHostTest, DamagedLeaderboardFileIsKeptAsideAndStartedAfresh) {
    std::ofstream(dir_ / "leaderboards.json") << "{\"level\": \"12";
    host::DesktopHost host;
    host.postScore(5, "level");
    EXPECT_EQ(parseJson(readFile(dir_ / "leaderboards.json")).get("level").to_str(), "5");
    ASSERT_FALSE(log_.empty());
    EXPECT_NE(log_[0].find("leaderboards.json is damaged"), std::string::npos) << log_[0];
    EXPECT_EQ(std::count_if(log_.begin(), log_.end(),
                            [](const std::string& line) {
                                return line.find("damaged") != std::string::npos;
                            }),
              1)
        << "one line, not one per read";
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(dir_))
        if (entry.path().filename().string().rfind("leaderboards.json.damaged-", 0) == 0)
            kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readFile(kept[0]), "{\"level\": \"12");
}

TEST_F(DesktopHostTest, NotificationsAreKeptWithTheirDueTime) {
    host::DesktopHost host;
    host.pushCreate(1, 3600, "Your monsters miss you");
    // The same id replaces the earlier notification, so only the text and the time of this call
    // remain.
    host.pushCreate(1, 7200, "Still waiting");
    host.pushCreate(2, 60, "Hearts are full");
    host.pushKill(2);
    const auto pending = parseJson(readFile(dir_ / "notifications.json"));
    ASSERT_TRUE(pending.is<picojson::object>());
    EXPECT_EQ(pending.get<picojson::object>().size(), 1u);
    // Due times are absolute: the clock's 1767225600 plus 7200 seconds is 1767232800, the number
    // in the log line below.
    EXPECT_EQ(pending.get("1").get("due").get<double>(), 1767225600.0 + 7200);
    EXPECT_EQ(pending.get("1").get("text").to_str(), "Still waiting");
    EXPECT_NE(std::find(log_.begin(), log_.end(), "local push 1 due at 1767232800 (in 7200 s)"),
              log_.end());
}

TEST_F(DesktopHostTest, AnalyticsAreOneJsonLinePerEvent) {
    host::DesktopHost host;
    host.trackLog("ContentView", "View_MainScene");
    // The line break must be escaped inside the JSON. Written raw, it would split this event over
    // two lines and break the count of two.
    host.trackLog("Event", "odd \"label\"\nwith a break");
    std::ifstream in(dir_ / "analytics.jsonl");
    std::vector<picojson::value> events;
    for (std::string line; std::getline(in, line);) events.push_back(parseJson(line));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].get("category").to_str(), "ContentView");
    EXPECT_EQ(events[0].get("label").to_str(), "View_MainScene");
    EXPECT_EQ(events[0].get("time").get<double>(), 1767225600.0);
    EXPECT_EQ(events[1].get("label").to_str(), "odd \"label\"\nwith a break");
}

TEST_F(DesktopHostTest, SharesAreLogged) {
    host::DesktopHost host;
    host.tweet("Level 100!", "https://s.example/Grazmoor/?la=en", 1, "/tmp/screenshot.jpg");
    // One share makes one line, so the whole file can be parsed as a single JSON value.
    const auto share = parseJson(readFile(dir_ / "shares.jsonl"));
    EXPECT_EQ(share.get("text").to_str(), "Level 100!");
    EXPECT_EQ(share.get("kind").get<double>(), 1.0);
    EXPECT_EQ(share.get("image").to_str(), "/tmp/screenshot.jpg");
}

// Replaces PATH for as long as the object lives and puts the old value back on every way out of
// the test. The old value is copied, because the pointer from getenv may not survive setenv.
class PathOverride {
  public:
    explicit PathOverride(const std::string& path) {
        const char* old = std::getenv("PATH");
        old_ = old ? old : "";
        setenv("PATH", path.c_str(), 1);
    }
    ~PathOverride() { setenv("PATH", old_.c_str(), 1); }

  private:
    std::string old_;
};

TEST_F(DesktopHostTest, LinksGoToTheOpenerAsOneArgumentAndOnlyWebOrMail) {
    const fs::path bin = dir_ / "bin";
    fs::create_directories(bin);
    const fs::path opened = dir_ / "opened.txt";
    std::ofstream(bin / "xdg-open")
        << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" >> '" << opened.string() << "'\n";
    chmod((bin / "xdg-open").c_str(), 0755);
    PathOverride path(bin.string());

    host::DesktopHost host;
    // These three are refused: two for their scheme and the third for the line break inside it,
    // although it begins with https.
    host.openURL("file:///etc/passwd");
    host.openURL("javascript:alert(1)");
    host.openURL("https://a.example/x\nhttps://b.example/");
    // A shell would split this at the semicolon and expand the rest. It must arrive unchanged.
    host.openURL("https://a.example/?q=1;touch $(pwned) &x");
    // The opener runs as a separate process, so its output is awaited for up to 500 * 10 ms, five
    // seconds.
    for (int i = 0; i < 500 && readFile(opened).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The leading 1 is the argument count: the link came as one argument, and the opener ran once.
    EXPECT_EQ(readFile(opened), "1|https://a.example/?q=1;touch $(pwned) &x|");
    EXPECT_EQ(std::count(log_.begin(), log_.end(),
                         "openURL refused: only http, https and mailto links are opened"),
              3);
}

TEST_F(DesktopHostTest, LinkWithoutAnOpenerIsLogged) {
    // This folder is never created, so no opener can be found in it.
    PathOverride path((dir_ / "empty").string());
    host::DesktopHost host;
    host.openURL("mailto:support@example.com?subject=ver%201.0");
    EXPECT_EQ(log_.back(),
              "openURL (no desktop opener): mailto:support@example.com?subject=ver%201.0");
}

// Turns each callback into a short text in one list, so a test can compare which answers came,
// with what values and in what order.
class ListenerSpy : public host::HostListener {
  public:
    void movieIncentive(bool earned) override {
        events.push_back(earned ? "incentive earned" : "incentive");
    }
    void movieComplete(bool shown) override {
        events.push_back(shown ? "complete shown" : "complete");
    }
    void purchaseResult(bool ok, const std::string& id) override {
        events.push_back("purchase " + std::to_string(ok) + " " + id);
    }
    void purchaseResultWithReceipt(bool, const std::string&, const std::string&,
                                   const std::string&) override {
        events.push_back("receipt");
    }
    void purchasePriceResult(const std::string& price, const std::string& id) override {
        events.push_back("price " + price + " " + id);
    }
    std::vector<std::string> events;
};

TEST_F(DesktopHostTest, AnswersArriveInALaterFrame) {
    host::DesktopHost host(std::map<std::string, std::string>{{"p.jewel.1", "$0.99"}});
    ListenerSpy spy;
    host.setListener(&spy);
    host.requestPrice("p.jewel.1");
    // This product is not in the price list given to the host, and it gets no price answer at all.
    host.requestPrice("p.jewel.7");
    host.purchaseItem("p.jewel.1");
    host.showMovieRewards();
    // Nothing may be answered from inside the calls themselves. The answers wait until the main
    // loop runs a frame, so a caller is never called back halfway through its own request.
    EXPECT_TRUE(spy.events.empty());
    engine::Director::getInstance().mainLoop(1.f / 60);
    // Without a running scene the movie has nothing to show on: closed unpaid.
    EXPECT_EQ(spy.events, (std::vector<std::string>{"price $0.99 p.jewel.1", "purchase 0 p.jewel.1",
                                                    "incentive", "complete"}));
    EXPECT_TRUE(host.canShowMovieRewards());
    EXPECT_FALSE(host.isInstalled("com.partner.one"));
}

// A layer under the movie that counts the touches and back presses it gets.
class FieldUnderMovie : public engine::Layer {
  public:
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    bool onTouchBegan(engine::Touch*) override {
        // Counts and claims the touch, so the tests can tell whether it got past the movie.
        ++touches;
        return true;
    }
    void keyBackClicked() override { ++backPresses; }
    int touches = 0;
    int backPresses = 0;
};

class MovieOverlayTest : public DesktopHostTest {
  protected:
    void SetUp() override {
        DesktopHostTest::SetUp();
        engine::Scene* scene = engine::Scene::create();
        field = engine::createAutoreleased<FieldUnderMovie>();
        scene->addChild(field);
        engine::Director::getInstance().runWithScene(scene);
        host.setListener(&spy);
    }
    void stepSeconds(double seconds) {
        for (long i = 0; i < std::lround(seconds * 60); ++i)
            engine::Director::getInstance().mainLoop(1.f / 60);
    }
    host::MovieOverlay* overlay() const {
        for (engine::Node* child : field->getChildren())
            if (auto* movie = dynamic_cast<host::MovieOverlay*>(child)) return movie;
        return nullptr;
    }
    void touch() {
        engine::Touch finger(1, {160, 284});
        auto& touches = engine::Director::getInstance().getTouchDispatcher();
        touches.touchBegan(&finger);
        touches.touchEnded(&finger);
    }
    host::DesktopHost host;
    ListenerSpy spy;
    FieldUnderMovie* field = nullptr;
};

TEST_F(MovieOverlayTest, CountsDownOverTheSceneThenPaysAndClosesOnce) {
    ASSERT_TRUE(host.canShowMovieRewards());
    host.showMovieRewards();
    ASSERT_NE(overlay(), nullptr) << "inside the scene's top layer";
    EXPECT_EQ(overlay()->getZOrder(), host::MovieOverlay::kZOrder);
    EXPECT_EQ(engine::Director::getInstance().getRunningScene()->getChildren().back(), field)
        << "the scene's top layer is still the screen";
    EXPECT_EQ(overlay()->getSecondsLeft(), host::DesktopHost::kMovieSeconds);
    EXPECT_FALSE(host.canShowMovieRewards());

    stepSeconds(1.0);
    EXPECT_EQ(overlay()->getSecondsLeft(), 2);
    // With three seconds in all, 60 frames have run and 118 more make 178, two short of the 180 at
    // which the movie pays.
    stepSeconds(host::DesktopHost::kMovieSeconds - 1 - 2.0 / 60);
    EXPECT_TRUE(spy.events.empty()) << "paid before the countdown ended";
    ASSERT_NE(overlay(), nullptr);

    // Three more frames make 181, just past the end.
    stepSeconds(3.0 / 60);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(spy.events, (std::vector<std::string>{"incentive earned", "complete shown"}));
    EXPECT_TRUE(host.canShowMovieRewards());
    // Keeps the loop running well after closing, to show that no second payment follows.
    stepSeconds(5.0);
    EXPECT_EQ(spy.events.size(), 2u);
}

TEST_F(MovieOverlayTest, TakesEveryTouchAndTheBackKeyWhileUp) {
    touch();
    EXPECT_EQ(field->touches, 1);
    host.showMovieRewards();
    touch();
    // Like the touch before it, the back press must stop at the movie; both counts stay as they
    // were.
    engine::Director::getInstance().getKeypadDispatcher().backClicked();
    EXPECT_EQ(field->touches, 1);
    EXPECT_EQ(field->backPresses, 0);

    // The extra tenth of a second is six frames, enough for the overlay to close before the next
    // touch.
    stepSeconds(host::DesktopHost::kMovieSeconds + 0.1);
    touch();
    engine::Director::getInstance().getKeypadDispatcher().backClicked();
    EXPECT_EQ(field->touches, 2);
    EXPECT_EQ(field->backPresses, 1);
}

TEST_F(MovieOverlayTest, SecondRequestWhileUpIsRefusedAndAnsweredOnce) {
    host.showMovieRewards();
    // The refused request gets no answer of its own, so the listener sees one pair of events for
    // two calls.
    host.showMovieRewards();
    EXPECT_EQ(log_.back(), "showMovieRewards: a movie is already showing");
    stepSeconds(host::DesktopHost::kMovieSeconds + 0.1);
    EXPECT_EQ(spy.events, (std::vector<std::string>{"incentive earned", "complete shown"}));
}

TEST_F(MovieOverlayTest, SceneReplacedUnderTheMovieClosesItUnpaid) {
    host.showMovieRewards();
    stepSeconds(1.0);
    // The movie lives inside the old scene and goes away with it. The listener must still be
    // answered, without a reward, or the game would wait for ever.
    engine::Director::getInstance().replaceScene(engine::Scene::create());
    stepSeconds(2.0 / 60);
    EXPECT_EQ(spy.events, (std::vector<std::string>{"incentive", "complete"}));
    EXPECT_TRUE(host.canShowMovieRewards());
    // Runs past the time at which the countdown would have ended, to show that no late reward
    // arrives.
    stepSeconds(host::DesktopHost::kMovieSeconds);
    EXPECT_EQ(spy.events.size(), 2u);
}

TEST_F(MovieOverlayTest, MoviesRunOutAsAnAdNetworksDoAndComeBackWithTime) {
    std::int64_t now = 1767225600;
    engine::Clock::setSource([&] { return now; });
    auto scarce =
        std::make_unique<host::DesktopHost>(std::map<std::string, std::string>{}, "LevelUp.fnt",
                                            host::DesktopTexts{}, host::MovieLimits{2, 3});
    scarce->setListener(&spy);
    auto watch = [&] {
        ASSERT_TRUE(scarce->canShowMovieRewards());
        scarce->showMovieRewards();
        stepSeconds(host::DesktopHost::kMovieSeconds + 0.1);
        now += 60;
    };
    watch();
    watch();
    EXPECT_FALSE(scarce->canShowMovieRewards()) << "two an hour";
    spy.events.clear();
    scarce->showMovieRewards();
    stepSeconds(2.0 / 60);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(spy.events, (std::vector<std::string>{"incentive", "complete"})) << "closed unpaid";
    EXPECT_EQ(log_.back(), "showMovieRewards: no movie left for now");

    now += 3600 - 120;
    watch();  // the first of the hour has left the window
    EXPECT_FALSE(scarce->canShowMovieRewards()) << "three a day";
    now += 2L * 3600;
    EXPECT_FALSE(scarce->canShowMovieRewards());

    // A restart reads what was shown; a clock set back does not refill it.
    scarce =
        std::make_unique<host::DesktopHost>(std::map<std::string, std::string>{}, "LevelUp.fnt",
                                            host::DesktopTexts{}, host::MovieLimits{2, 3});
    EXPECT_FALSE(scarce->canShowMovieRewards());
    now -= 10L * 3600;
    EXPECT_FALSE(scarce->canShowMovieRewards());
    now += 10 * 3600 + 22 * 3600;
    EXPECT_TRUE(scarce->canShowMovieRewards()) << "a day later";
    host::DesktopHost none({}, "LevelUp.fnt", {}, {0, 30});
    EXPECT_FALSE(none.canShowMovieRewards());
}

TEST_F(DesktopHostTest, VersionAndCryptoMatchWhatTheGameExpects) {
    host::DesktopHost desktop;
    host::RecordingHost recording;
    const std::string version = desktop.getAppVersion();
    EXPECT_EQ(version, GRAZ_VERSION);
    // The version must begin with a number above zero; atof gives 0 for text that does not.
    EXPECT_GT(std::atof(version.c_str()), 0.0);

    const std::string key = "0123456789abcdefghijklmnopqrstuv";
    const std::string cipher = desktop.aesEncrypt("Exp", key);
    // Both hosts must give the same cipher text, so that data written under one can be found and
    // read under the other.
    EXPECT_EQ(cipher, recording.aesEncrypt("Exp", key));
    EXPECT_EQ(desktop.aesDecrypt(cipher, key), "Exp");
    // A key of the wrong length gives empty text here, so a caller has to check for that before it
    // stores the result.
    EXPECT_EQ(desktop.aesEncrypt("Exp", "too short"), "");
    // This key has the right length but is not the one used for sealing, so the refusal comes from
    // the cipher and not from the length check.
    EXPECT_FALSE(desktop.aesDecrypt(cipher, "ZYXWVUTSRQPONMLKJIHGFEDCBA987654"));
}

}  // namespace
