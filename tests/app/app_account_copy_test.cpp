// The server account outlives its settings file: the saved data keeps a copy
// (encrypted like every stored value, and never part of a takeover), and a
// start that finds the settings damaged or gone takes the account from it
// instead of asking the server for a new one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "ChildProcess.h"
#include "GameApplication.h"
#include "GameDataConverter.h"
#include "GameSession.h"
#include "GameUtility.h"
#include "MainScene.h"
#include "engine/platform/UserDefault.h"
#include "framework/HxCryptoLauncher.h"
#include "framework/HxServerAccount.h"
#include "records/ServerAccountRecord.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUserId = "ABCD2345";
constexpr const char* kToken = "token-of-this-install-0123456789";

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class AccountCopyTest : public GameSession {
  protected:
    AccountCopyTest() { useSessionSettings(); }  // no server answers

    fs::path settingsFile() const { return driver->writableDir() / "UserDefault.json"; }

    // Starts the game up to the field in a fresh process, runs `then` there,
    // and gives the account the game holds afterwards as "id token".
    std::string start(const std::function<void()>& then = {}) {
        const fs::path result = driver->writableDir() / "account.txt";
        fs::remove(result);
        test::runInChild([&] {
            engine::UserDefault::getInstance().reload();
            GameApplication app;
            driver->launch(app);
            driver->step(1.0);
            if (!dynamic_cast<MainScene*>(GameUtility::getRunningScene())) return 1;
            if (then) then();
            std::ofstream(result) << HxServerAccount::getUserId() << " "
                                  << HxServerAccount::getToken();
            return 0;
        });
        return bytesOf(result);
    }

    std::vector<fs::path> keptAside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(driver->writableDir()))
            if (entry.path().filename().string().rfind("UserDefault.json.damaged-", 0) == 0)
                found.push_back(entry.path());
        return found;
    }

    const std::string account = std::string(kUserId) + " " + kToken;
};

TEST_F(AccountCopyTest, ADamagedOrLostSettingsFileKeepsTheAccount) {
    const fs::path takeover = driver->writableDir() / "takeover.json";
    ASSERT_EQ(start([&] {
                  ServerAccountRecord::store(kUserId, kToken);
                  std::ofstream(takeover) << GameDataConverter::playerDataToJsonStr();
              }),
              account);
    const std::string stored = bytesOf(databasePath());
    EXPECT_EQ(stored.find(kToken), std::string::npos) << "never in the clear";
    EXPECT_EQ(stored.find(kUserId), std::string::npos);
    const std::string document = bytesOf(takeover);
    ASSERT_FALSE(document.empty());
    EXPECT_EQ(document.find(kUserId), std::string::npos) << "the account stays on this install";
    EXPECT_EQ(document.find(kToken), std::string::npos);

    const struct {
        const char* name;
        const char* bytes;  // null: the file is gone
    } damages[] = {{"truncated", "{\"TOKEN\": \"xQ"},
                   {"empty", ""},
                   {"random bytes", "\x8f\x01\xfe\x7f garbage"},
                   {"deleted", nullptr}};
    std::size_t aside = 0;
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        if (damage.bytes) {
            std::ofstream(settingsFile(), std::ios::binary | std::ios::trunc) << damage.bytes;
            ++aside;
        } else {
            fs::remove(settingsFile());
        }
        EXPECT_EQ(start(), account);
        EXPECT_EQ(keptAside().size(), aside) << "the damaged file is kept, not replaced";
        // Back in the settings file as well.
        engine::UserDefault::getInstance().reload();
        EXPECT_EQ(HxServerAccount::getUserId(), kUserId);
    }
}

TEST_F(AccountCopyTest, AnAccountKeptOnlyInTheSettingsIsCopiedAtStart) {
    // As an install from before the copy: the account in the settings alone.
    std::ofstream(settingsFile()) << R"({"USERID": ")" << kUserId << R"(", "TOKEN": ")"
                                  << HxCryptoLauncher::aesEncrypt(kToken, kValueKey) << R"("})";
    ASSERT_EQ(start(), account);
    fs::remove(settingsFile());
    EXPECT_EQ(start(), account);
}

}  // namespace
