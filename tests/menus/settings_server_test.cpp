// Opening the settings menu refreshes the partner-app offers and the
// invitations from a real server on loopback.
#include "MenusFixture.h"
#include "ServerClientTest.h"
#include "framework/HxAPIManager.h"
#include "records/ServerTables.h"

namespace {

using SettingsServerTest = ServerClientTestOn<MenusTest>;

TEST_F(SettingsServerTest, OpeningRefreshesOffersAndInvitations) {
    const std::string inviter = signUp();
    ASSERT_FALSE(inviter.empty());
    ASSERT_EQ(
        server.admin("put-offer one 7 1 One com.example.one 111 exone:// http://127.0.0.1:1/a.png"),
        0);
    newInstall("b");
    ASSERT_FALSE(signUp().empty());
    bool entered = false;
    HxAPIManager::sharedInstance()->postInvitation(
        inviter, true, nullptr,
        [&](engine::HttpClient*, engine::HttpResponse* r) { entered = r && r->isSucceed(); });
    ASSERT_TRUE(driver->waitFor([&] { return entered; }));

    newInstall("a");
    ASSERT_TRUE(AppToAppManager::create()->getAppToApps().empty());
    ASSERT_TRUE(InvitationManager::create()->getInvitations().empty());
    showSettings();
    EXPECT_TRUE(driver->waitFor([] { return !AppToAppManager::create()->getAppToApps().empty(); }));
    EXPECT_TRUE(
        driver->waitFor([] { return !InvitationManager::create()->getInvitations().empty(); }));
}

}  // namespace
