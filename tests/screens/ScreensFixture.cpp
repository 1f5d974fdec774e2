#include "ScreensFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "DataKeeper.h"
#include "GameController.h"
#include "GameSettings.h"
#include "HxAPIManager.h"
#include "HxServerAccount.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/MenuItem.h"

GameSettings ScreensTest::testSettings() {
    GameSettings s;
    s.valueKey = kValueKey;
    s.apiKey = "TestApiKey000016";
    s.serverBaseUrl = "http://127.0.0.1:1/";
    s.levelBoardId = kLevelBoard;
    s.totalExpBoardId = kTotalExpBoard;
    s.androidReviewUrl = "http://127.0.0.1:1/review/android";
    s.iosReviewUrl = "http://127.0.0.1:1/review/ios";
    s.androidStoreDetailUrl = "http://127.0.0.1:1/store/details";
    s.iosStoreUrl = "http://127.0.0.1:1/store/ios";
    s.webPageUrl = "http://127.0.0.1:1/grazmoor";
    s.makerPageUrl = "http://127.0.0.1:1/apps";
    s.sharePageUrl = "http://127.0.0.1:1/share";
    s.supportMail = "support@example.com";
    s.lineLinkFormat = "line://msg/text/%s";
    s.lineText = "Play Grazmoor! ";
    s.productIdPrefix = kProductPrefix;
    for (int jewels : {1, 5, 15, 30, 50, 100, 250})
        s.jewelPrices["en"][jewels] = "$" + std::to_string(jewels);
    return s;
}

ScreensTest::ScreensTest() {
    GameSettings::install(testSettings());
    host.recordCrypto = false;
}

engine::MenuItem* ScreensTest::item(engine::Node* parent, int tag) {
    return dynamic_cast<engine::MenuItem*>(child(parent, tag));
}

bool ScreensTest::hasEvent(const std::string& label) const {
    const std::vector<std::string> labels = events();
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

ServerScreensTest::ServerScreensTest() {
    if (!server.start()) return;
    useServer(server.baseUrl(), server.apiKey());
    started = true;
}

void ServerScreensTest::SetUp() {
    ASSERT_TRUE(started) << server.logText();
    newInstall("a");
    MenusTest::SetUp();
}

void ServerScreensTest::newInstall(const std::string& name) {
    std::filesystem::create_directories(driver->writableDir() / name);
    // The import comes first, as on a first start: reading the player state
    // of an empty database would store defaults the import then keeps.
    pointAtInstall(name);
    ASSERT_TRUE(GameController::sharedInstance()->initData());
    DataKeeper::getInstance()->fetch();
    // The imported start values, not the empty-row defaults (sound off).
    ASSERT_EQ(DataKeeper::getInstance()->getSound(), 1);
}

void ServerScreensTest::useInstall(const std::string& name) {
    pointAtInstall(name);
    DataKeeper::getInstance()->fetch();
}

void ServerScreensTest::pointAtInstall(const std::string& name) {
    engine::FileUtils::getInstance().setWritablePath((driver->writableDir() / name).string());
    engine::UserDefault::getInstance().reload();
}

std::string ServerScreensTest::signUp() {
    bool done = false;
    HxAPIManager::sharedInstance()->createUser(
        nullptr, [&done](engine::HttpClient* c, engine::HttpResponse* r) {
            HxAPIManager::sharedInstance()->responseCreateUser(c, r);
            done = true;
        });
    EXPECT_TRUE(driver->waitFor([&] { return done; })) << "no account from the server";
    return HxServerAccount::getUserId();
}

void ServerScreensTest::refreshLists() {
    HxAPIManager& api = *HxAPIManager::sharedInstance();
    api.getAppToApp();
    api.getInvitation();
    bool done = false;
    // One worker answers in order, so the presents come last.
    api.getPresent(nullptr, [&done](engine::HttpClient* c, engine::HttpResponse* r) {
        HxAPIManager::sharedInstance()->responsePresent(c, r);
        done = true;
    });
    EXPECT_TRUE(driver->waitFor([&] { return done; })) << "no lists from the server";
}

bool ServerScreensTest::waitForAlert(engine::Layer* layer) {
    return driver->waitFor([&] { return alertOver(layer) != nullptr; });
}
