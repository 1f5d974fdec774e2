// A fresh game world for each test: a temporary writable directory (so an
// empty "new.db"), a fixed clock, a captured log, the shipped resources on the
// game's search paths, a recording host and settings with a value key.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestDriver.h"
#include "host/recording/RecordingHost.h"

class GameTest : public ::testing::Test {
  protected:
    static constexpr const char* kValueKey = "0123456789abcdef0123456789ABCDEF";

    explicit GameTest(std::int64_t startTime = test::Driver::Options{}.startTime);
    ~GameTest() override;

    // Puts `contents` into a file of a private resource folder that is searched
    // before the shipped resources, so a test can replace one data file.
    void overrideResource(const std::string& name, const std::string& contents);
    // Installs settings whose value key is `key`.
    static void useValueKey(const std::string& key);
    // Points the installed settings at a game server (base URL ending in '/').
    static void useServer(const std::string& baseUrl, const std::string& apiKey);
    // Runs one statement on new.db outside the record store.
    void rawSql(const std::string& sql);
    std::string databasePath() const;

    std::unique_ptr<test::Driver> driver;
    host::RecordingHost host;

  private:
    std::string overrideDir_;
};
