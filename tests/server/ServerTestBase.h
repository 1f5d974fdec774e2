// A real server process on loopback over a fresh store of either kind.
#pragma once

#include <gtest/gtest.h>

#include "ServerProcess.h"
#include "TestStores.h"

namespace graz::server::test {

inline graz::testing::ServerOptions optionsFor(const TestStore& db) {
    graz::testing::ServerOptions o;
    if (db.isPostgres()) {
        o.store = "postgres";
        o.postgres = db.postgresConnection();
    }
    return o;
}

class ServerTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        GRAZ_SKIP_UNLESS_AVAILABLE(db_);
        server_ = std::make_unique<graz::testing::ServerProcess>(optionsFor(db_));
        ASSERT_TRUE(server_->start()) << server_->logText();
    }

    // The server's own store, opened beside it (as the admin command does).
    std::unique_ptr<Store> openStore() {
        return db_.isPostgres() ? db_.open(2)
                                : Store::open(openSqlite(server_->sqlitePath(), "NORMAL", 2));
    }

    TestStore db_{GetParam()};
    std::unique_ptr<graz::testing::ServerProcess> server_;
};

}  // namespace graz::server::test
