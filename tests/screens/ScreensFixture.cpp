#include "ScreensFixture.h"

#include <filesystem>

#include "DataKeeper.h"
#include "GameController.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "framework/HxAPIManager.h"
#include "framework/HxServerAccount.h"

ScreensTest::ScreensTest() {
    useSessionSettings();
    host.recordCrypto = false;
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
