/*
 * Builds and takes down the world a game test runs in. The driver comes first, because the
 * override folder lies in its writable directory; search paths, settings and host are then
 * installed for the whole process.
 */
#include "GameTestSupport.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "GameSettings.h"
#include "HxHostLauncher.h"
#include "engine/platform/FileUtils.h"

namespace {
test::Driver::Options optionsAt(std::int64_t startTime) {
    test::Driver::Options options;
    options.startTime = startTime;
    options.resourceRoot = GRAZ_RESOURCE_DIR;
    return options;
}
}  // namespace

GameTest::GameTest(std::int64_t startTime)
    : driver(std::make_unique<test::Driver>(optionsAt(startTime))) {
    overrideDir_ = (driver->writableDir() / "overrides").string();
    std::filesystem::create_directories(overrideDir_);
    engine::FileUtils::getInstance().setSearchPaths(
        {overrideDir_, "HD", "HD/Data", "HD/Effect", "HD/Font", "HD/Image", "HD/Sound"});
    useValueKey(kValueKey);
    HxHostLauncher::install(&host);
}

GameTest::~GameTest() {
    // The launcher is cleared while the host member still exists, and the driver is destroyed
    // before the host rather than after it, as member order would have it.
    HxHostLauncher::uninstall();
    driver.reset();
}

void GameTest::overrideResource(const std::string& name, const std::string& contents) {
    std::ofstream(overrideDir_ + "/" + name, std::ios::binary) << contents;
}

void GameTest::useValueKey(const std::string& key) {
    GameSettings settings;
    settings.valueKey = key;
    GameSettings::install(settings);
}

void GameTest::useServer(const std::string& baseUrl, const std::string& apiKey) {
    // Starting from the installed settings keeps the value key. useValueKey starts from defaults
    // instead, so it has to be called before this one.
    GameSettings settings = GameSettings::getInstance();
    settings.serverBaseUrl = baseUrl;
    settings.apiKey = apiKey;
    GameSettings::install(settings);
}

std::string GameTest::databasePath() const {
    return (driver->writableDir() / "new.db").string();
}

void GameTest::rawSql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(databasePath().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it, and the database is closed before the
    // assert, which returns on failure.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message << " in " << sql;
}
