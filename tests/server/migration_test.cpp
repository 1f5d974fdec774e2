// The store's schema versions: ordered migrations applied once, a database
// from before versions were kept taken over as it is, and several processes
// starting at once on one database.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Migrations.h"
#include "TestStores.h"

namespace graz::server::test {
namespace {

class MigrationTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override { GRAZ_SKIP_UNLESS_AVAILABLE(db_); }

    std::unique_ptr<Database> openDatabase() const {
        return db_.isPostgres() ? openPostgres(db_.postgresConnection(), 2)
                                : openSqlite(db_.sqlitePath(), "NORMAL", 2);
    }

    static std::vector<SqlRow> rows(Database& db, const std::string& sql) {
        std::vector<SqlRow> out;
        db.transact(TxKind::Read, [&](SqlSession& s) { out = s.run(sql).rows; });
        return out;
    }

    TestStore db_{GetParam()};
};

// Version 2 fails if it ever runs twice: its table has no IF NOT EXISTS and
// its row a primary key.
const Migration kFirst = {1, "CREATE TABLE IF NOT EXISTS one(id {INT} PRIMARY KEY);"};
const Migration kSecond = {2,
                           "CREATE TABLE two(id {INT} PRIMARY KEY);\n"
                           "INSERT INTO two(id) VALUES(7);"};

TEST_P(MigrationTest, ADatabaseFromBeforeVersionsKeepsItsRowsAndBecomesVersionOne) {
    auto store = db_.open(2);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->createAccount("ALICE222", "hash", "en", 100), Result::Ok);
    ASSERT_EQ(store->grantPresent("ALICE222", 1, 5, 200), Result::Ok);
    store->database().runScript("DROP TABLE schema_version");  // as every database was
    store.reset();

    store = db_.open(2);
    ASSERT_TRUE(store);
    Credentials c;
    ASSERT_EQ(store->credentials("ALICE222", &c), Result::Ok);
    EXPECT_EQ(c.tokenHash, "hash");
    std::vector<PresentRow> presents;
    ASSERT_EQ(store->unclaimedPresents("ALICE222", &presents), Result::Ok);
    EXPECT_EQ(presents.size(), 1u);
    auto versions = rows(store->database(), "SELECT version FROM schema_version");
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0][0], "1");
    store.reset();
    EXPECT_EQ(rows(*openDatabase(), "SELECT version FROM schema_version").size(), 1u)
        << "opened again: nothing applied twice";
}

TEST_P(MigrationTest, MigrationsRunInOrderOnceAndAFailedOneLeavesNothing) {
    auto db = openDatabase();
    ASSERT_TRUE(db);
    EXPECT_EQ(migrate(*db, {kFirst}), 1);
    EXPECT_EQ(migrate(*db, {kFirst, kSecond}), 2);
    EXPECT_EQ(migrate(*db, {kFirst, kSecond}), 2);
    EXPECT_EQ(rows(*db, "SELECT id FROM two").size(), 1u);

    const Migration broken = {3, "CREATE TABLE three(id {INT}); INSERT INTO nowhere VALUES(1)"};
    EXPECT_THROW(migrate(*db, {kFirst, kSecond, broken}), SqlError);
    EXPECT_EQ(rows(*db, "SELECT MAX(version) FROM schema_version")[0][0], "2");
    EXPECT_THROW(rows(*db, "SELECT id FROM three"), SqlError);  // rolled back with it

    // An older server refuses a database a newer one has migrated.
    try {
        migrate(*db, {kFirst});
        ADD_FAILURE() << "an older server took a newer schema";
    } catch (const SqlError& e) {
        EXPECT_STREQ(e.what(), "store schema version 2 is newer than this server's 1");
    }
}

TEST_P(MigrationTest, ProcessesStartingAtOnceApplyEachMigrationOnce) {
    constexpr int kStarters = 6;
    std::vector<std::unique_ptr<Database>> dbs;
    dbs.reserve(kStarters);
    for (int i = 0; i < kStarters; ++i) dbs.push_back(openDatabase());
    std::vector<int> versions(kStarters, -1);
    std::vector<std::thread> starters;
    starters.reserve(kStarters);
    for (int i = 0; i < kStarters; ++i)
        starters.emplace_back([&, i] {
            try {
                versions[i] = migrate(*dbs[i], {kFirst, kSecond});
            } catch (const SqlError& e) {
                ADD_FAILURE() << e.what();
            }
        });
    for (auto& t : starters) t.join();
    for (int v : versions) EXPECT_EQ(v, 2);
    EXPECT_EQ(rows(*dbs[0], "SELECT id FROM two").size(), 1u);
    EXPECT_EQ(rows(*dbs[0], "SELECT version FROM schema_version").size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Backends, MigrationTest, kBackends,
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace graz::server::test
