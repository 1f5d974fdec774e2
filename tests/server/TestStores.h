// Fresh, empty stores for tests: a temporary SQLite file, or a new schema in
// the PostgreSQL test cluster that ctest starts (its address comes in the
// environment variable GRAZ_TEST_PG; without it PostgreSQL cases skip).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Store.h"

namespace graz::server::test {

class TestStore {
  public:
    explicit TestStore(const std::string& backend) : backend_(backend) {
        static std::atomic<int> counter{0};
        std::string unique = std::to_string(getpid()) + "_" + std::to_string(counter++);
        if (backend == "sqlite") {
            path_ = std::filesystem::temp_directory_path() / ("graz_store_" + unique + ".db");
            return;
        }
        const char* pg = std::getenv("GRAZ_TEST_PG");
        if (!pg) return;
        admin_ = openPostgres(pg, 1);
        if (!admin_) return;
        schema_ = "t_" + unique;
        admin_->runScript("CREATE SCHEMA " + schema_);
        connection_ = std::string(pg) + "?options=-c%20search_path%3D" + schema_;
    }
    ~TestStore() {
        if (admin_ && !schema_.empty()) admin_->runScript("DROP SCHEMA " + schema_ + " CASCADE");
        if (!path_.empty())
            for (const char* suffix : {"", "-wal", "-shm"})
                std::filesystem::remove(path_.string() + suffix);
    }

    // False when this backend cannot be had here (the test should skip).
    bool available() const { return backend_ == "sqlite" || !connection_.empty(); }
    bool isPostgres() const { return backend_ == "postgres"; }
    std::string sqlitePath() const { return path_.string(); }
    const std::string& postgresConnection() const { return connection_; }

    std::unique_ptr<Store> open(int connections = 8,
                                std::chrono::milliseconds deadline = kDefaultDbDeadline) const {
        return Store::open(isPostgres()
                               ? openPostgres(connection_, connections, deadline)
                               : openSqlite(path_.string(), "NORMAL", connections, deadline));
    }

  private:
    std::string backend_;
    std::filesystem::path path_;
    std::unique_ptr<Database> admin_;
    std::string schema_;
    std::string connection_;
};

inline const auto kBackends = ::testing::Values(std::string("sqlite"), std::string("postgres"));

#define GRAZ_SKIP_UNLESS_AVAILABLE(testStore) \
    if (!(testStore).available()) GTEST_SKIP() << "GRAZ_TEST_PG is not set; ctest sets it"

}  // namespace graz::server::test
