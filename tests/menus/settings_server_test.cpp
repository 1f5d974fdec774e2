// Opening the settings menu refreshes the partner-app offers and the
// invitations from a real server on loopback.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "DataKeeper.h"
#include "GameController.h"
#include "MenusFixture.h"
#include "ServerProcess.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "framework/HxAPIManager.h"
#include "framework/HxServerAccount.h"
#include "records/ServerTables.h"

namespace {

// The constructor cannot use ASSERT macros, since they return from the enclosing function, so it
// only records success in started. SetUp then turns a failed start into a test failure that shows
// the server's log.
class SettingsServerTest : public MenusTest {
  protected:
    SettingsServerTest() {
        host.recordCrypto = false;
        if (!server.start()) return;
        useServer(server.baseUrl(), server.apiKey());
        started = true;
    }
    void SetUp() override {
        ASSERT_TRUE(started) << server.logText();
        useInstall("a");
    }
    // A fresh install in its own folder (the other keeps its files).
    void useInstall(const std::string& name) {
        // The order matters: the folder must exist and be the writable path before UserDefault
        // reloads, and the base SetUp comes last so that it runs on this install's files. Going
        // back to an earlier name picks up that install's account again.
        auto dir = driver->writableDir() / name;
        std::filesystem::create_directories(dir);
        engine::FileUtils::getInstance().setWritablePath(dir.string());
        engine::UserDefault::getInstance().reload();
        MenusTest::SetUp();
    }
    std::string signUp() {
        bool answered = false;
        HxAPIManager::sharedInstance()->createUser(
            nullptr, [&](engine::HttpClient* client, engine::HttpResponse* response) {
                // The manager's own handler runs before answered is set, so the new account has
                // been processed by the time waitFor ends and the user id is read.
                HxAPIManager::sharedInstance()->responseCreateUser(client, response);
                answered = true;
            });
        EXPECT_TRUE(driver->waitFor([&] { return answered; }));
        return HxServerAccount::getUserId();
    }

    graz::testing::ServerProcess server;
    bool started = false;
};

TEST_F(SettingsServerTest, OpeningRefreshesOffersAndInvitations) {
    const std::string inviter = signUp();
    ASSERT_FALSE(inviter.empty());
    ASSERT_EQ(
        server.admin("put-offer one 7 1 One com.example.one 111 exone:// http://127.0.0.1:1/a.png"),
        0);
    // The inviter cannot enter their own code here: a second install signs up as another user and
    // posts the first one's id.
    useInstall("b");
    ASSERT_FALSE(signUp().empty());
    bool entered = false;
    HxAPIManager::sharedInstance()->postInvitation(
        inviter, true, nullptr,
        [&](engine::HttpClient*, engine::HttpResponse* r) { entered = r && r->isSucceed(); });
    ASSERT_TRUE(driver->waitFor([&] { return entered; }));

    useInstall("a");
    // Both lists must start empty, otherwise finding entries after showSettings would not prove
    // that opening the menu fetched them.
    ASSERT_TRUE(AppToAppManager::create()->getAppToApps().empty());
    ASSERT_TRUE(InvitationManager::create()->getInvitations().empty());
    showSettings();
    EXPECT_TRUE(driver->waitFor([] { return !AppToAppManager::create()->getAppToApps().empty(); }));
    EXPECT_TRUE(
        driver->waitFor([] { return !InvitationManager::create()->getInvitations().empty(); }));
}

}  // namespace
