// The record store and the game tables: table creation, insert-or-update,
// lookups by cipher text, transactions and the saved-data check.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "GameSession.h"
#include "engine/platform/Device.h"
#include "framework/HxJSON.h"
#include "records/HxTransaction.h"
#include "records/KeyValueParameters.h"
#include "records/ServerTables.h"
#include "records/StoredDataCheck.h"

namespace {
class RecordStoreTest : public GameSession {
  protected:
    // Counts rows of `table` straight from the file.
    int countRows(const std::string& table) {
        sqlite3* db = nullptr;
        sqlite3_open(databasePath().c_str(), &db);
        sqlite3_stmt* statement = nullptr;
        int count = -1;
        // The step runs only if the statement compiled, so a missing table leaves the count at -1
        // while an empty one gives 0. The table creation test depends on that difference.
        if (sqlite3_prepare_v2(db, ("select count(*) from " + table).c_str(), -1, &statement,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            count = sqlite3_column_int(statement, 0);
        }
        // After a failed prepare the statement is null, which sqlite3_finalize accepts, so both
        // outcomes share one clean-up path.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return count;
    }
    // Returns the whole database file as raw bytes, so that a test can search it for plain text or
    // compare it before and after a call.
    std::string fileBytes() {
        std::ifstream in(databasePath(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Builds a row in memory only. It has no row id, so passing it to save() inserts it. The
    // returned pointer owns the row, and callers must keep it alive while they use get().
    engine::RefPtr<Present> present(const std::string& id, int num, int got) {
        engine::RefPtr<Present> row(Present::create());
        row->setPresentId(id);
        row->setPresentNum(num);
        row->setPresentType(1);
        row->setIsGot(got);
        return row;
    }
};

TEST_F(RecordStoreTest, CreatesOnlyItsOwnTableOnceAndRunsTheSeedFileOnce) {
    // The seed file records each run; the second line lacks ";" on the line
    // that starts its statement, so it never runs.
    overrideResource("default.sql",
                     "create table if not exists SeedRuns ( n integer ); insert into SeedRuns "
                     "values ( 1 );\ninsert into SeedRuns\nvalues ( 2 );\n");
    // The seed file runs when a manager creates its table. The first call creates HxPresent, the
    // second finds it there, and so SeedRuns holds one row.
    PresentManager::create();
    PresentManager::create();
    EXPECT_EQ(countRows("SeedRuns"), 1);
    EXPECT_EQ(countRows("HxPresent"), 0);
    EXPECT_EQ(countRows("HxInvitation"), -1) << "other tables wait for their own managers";
    // This manager creates a table of its own, which runs the seed file a second time. Each run
    // adds one row, so the count becomes 2.
    InvitationManager::create();
    EXPECT_EQ(countRows("SeedRuns"), 2);
}

TEST_F(RecordStoreTest, SaveInsertsNewRowsAndUpdatesRowsThatCarryTheirId) {
    PresentManager* manager = PresentManager::create();
    auto first = manager->save(present("p1", 5, 0).get());
    ASSERT_TRUE(first);
    EXPECT_GT(first->getId(), 0);
    // The row returned by save() carries its id, so saving it again updates the same row: one row
    // remains and its number goes from 5 to 7.
    first->setPresentNum(7);
    auto again = manager->save(first.get());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getId(), first->getId());
    auto rows = manager->selectAll();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->getPresentNum(), 7);
    EXPECT_FALSE(manager->save(nullptr));
}

TEST_F(RecordStoreTest, FailingInsertIsRetriedABoundedNumberOfTimes) {
    PresentManager* manager = PresentManager::create();
    // The trigger makes each insert fail, so save() has to give up after its last attempt and
    // return nothing instead of looping.
    rawSql("create trigger refuse before insert on HxPresent begin select raise(abort, 'no'); end");
    EXPECT_FALSE(manager->save(present("p1", 5, 0).get()));
    EXPECT_TRUE(driver->logged("save into HxPresent failed after 3 attempts"));
    engine::RefPtr<Present> withId = present("p2", 1, 0);
    // An id marks the row as already stored, so save() takes the update path. An update that
    // matches no row counts as a failure and does not turn into an insert.
    withId->setId(40);
    EXPECT_FALSE(manager->save(withId.get())) << "no row 40 to update, and no insert";
}

TEST_F(RecordStoreTest, StoresCipherTextAndFindsRowsThroughProbes) {
    PresentManager* manager = PresentManager::create();
    manager->save(present("p1", 5, 0).get());
    manager->save(present("p2", 3, 0).get());
    manager->save(present("p1", 9, 0).get());

    // Nothing in the file is plain text but the ids.
    EXPECT_EQ(fileBytes().find("p1"), std::string::npos);
    // Two rows carry p1, with 5 and then 9. The result is neither the first value nor their sum.
    EXPECT_EQ(manager->getPresentNum("p1"), 9) << "the last matching row counts";
    EXPECT_EQ(manager->getPresentNum("missing"), 0);

    // An entity with no field set gives nothing to search by. It must match no row: if it matched
    // all of them, the delete below would empty the table.
    engine::RefPtr<Present> empty(Present::create());
    EXPECT_TRUE(manager->selectWithEntity(empty.get()).empty());
    EXPECT_FALSE(manager->deleteWithEntity(empty.get()));
    EXPECT_EQ(manager->selectAll().size(), 3u);
}

TEST_F(RecordStoreTest, PresentFlagHidesThePresentAndKeepsItsValues) {
    PresentManager* manager = PresentManager::create();
    int id = manager->save(present("p1", 5, 0).get())->getId();
    manager->save(present("p2", 3, 0).get());
    // Claiming a present updates its row in place. The row leaves getPresents() but stays in
    // selectAll(), and a second claim finds nothing left to claim.
    ASSERT_TRUE(manager->setPresentFlag("p1"));
    EXPECT_FALSE(manager->setPresentFlag("p1")) << "claimed already";
    EXPECT_FALSE(manager->setPresentFlag("missing"));

    auto waiting = manager->getPresents();
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0]->getPresentId(), "p2");
    auto all = manager->selectAll();
    ASSERT_EQ(all.size(), 2u);
    // The same id, number and type show that the flag update neither replaced the row nor blanked
    // the fields it was not given.
    EXPECT_EQ(all[0]->getId(), id);
    EXPECT_EQ(all[0]->getPresentNum(), 5);
    EXPECT_EQ(all[0]->getPresentType(), 1);
    EXPECT_TRUE(manager->deletePresent("p2"));
    EXPECT_FALSE(manager->deletePresent("p2")) << "deleted already";
    EXPECT_EQ(manager->selectAll().size(), 1u);
}

TEST_F(RecordStoreTest, PartnerAppsAnswerByPlatform) {
    AppToAppManager* manager = AppToAppManager::create();
    engine::RefPtr<AppToApp> app(AppToApp::create());
    app->setName("puzzle");
    app->setPacakgeName("org.example.puzzle");
    app->setAppId("12345");
    app->setUrlScheme("puzzle");
    app->setIsGot(0);
    manager->save(app.get());
    // The fake host knows the app by its package name alone, so only a question that uses the
    // package name can succeed.
    host.installedPackages = {"org.example.puzzle"};

    engine::Device::setTargetPlatform(engine::Platform::Android);
    EXPECT_EQ(manager->getAppId("puzzle"), "org.example.puzzle");
    EXPECT_TRUE(manager->isInstalled("puzzle"));
    // The same row now answers with its app id, and the installed check sends the url scheme,
    // which the fake host does not list.
    engine::Device::setTargetPlatform(engine::Platform::IPhone);
    EXPECT_EQ(manager->getAppId("puzzle"), "12345");
    EXPECT_FALSE(manager->isInstalled("puzzle")) << "asks by url scheme on iPhone";
    // The target platform is a global setting and has to be put back by hand.
    engine::Device::setTargetPlatform(engine::Platform::Android);

    ASSERT_TRUE(manager->setAppToAppFlag("puzzle"));
    EXPECT_TRUE(manager->getAppToApps().empty());
    EXPECT_FALSE(manager->isInstalled("unknown"));
}

TEST_F(RecordStoreTest, RowsFromServerJson) {
    // The first offer is already got and names its partner app in a nested object. The second is
    // open and has no such object, so its name must read as empty text.
    HxJSON* offers = HxJSON::createWithChar(
        "[{\"id\": 7, \"num\": 3, \"present_type\": 1, \"is_got\": true, \"to_app\": "
        "{\"id\": \"puzzle\", \"package_name\": \"org.example.puzzle\"}},"
        " {\"id\": 8, \"num\": 2, \"present_type\": 1, \"is_got\": false}]");
    AppToAppManager* apps = AppToAppManager::create();
    apps->save(AppToApp::createWithJson(offers->getJSONAtIndex(0)));
    apps->save(AppToApp::createWithJson(offers->getJSONAtIndex(1)));
    auto listed = apps->getAppToApps();
    ASSERT_EQ(listed.size(), 1u) << "an offer already got is never listed";
    EXPECT_EQ(listed[0]->getAppToAppId(), "8");
    EXPECT_EQ(listed[0]->getName(), "");
    // The got offer is still stored; only the listing leaves it out.
    EXPECT_EQ(apps->selectAll()[0]->getPacakgeName(), "org.example.puzzle");

    Present* present = Present::createWithJson(
        HxJSON::createWithChar("{\"id\": 12345678901, \"num\": 5, \"present_type\": 2}"));
    // The id is larger than a 32-bit integer can hold, so it must reach the text field without
    // passing through one.
    EXPECT_EQ(present->getPresentId(), "12345678901");
    EXPECT_EQ(present->getPresentNum(), 5);
    // The JSON has no is_got, which counts as not yet claimed.
    EXPECT_EQ(present->getIsGot(), 0);
    Invitation* invitation = Invitation::createWithJson(HxJSON::createWithChar(
        "{\"id\": 3, \"num\": 1, \"icon\": \"i.png\", \"target_user_id\": \"u9\"}"));
    EXPECT_EQ(invitation->getTargetUserId(), "u9");
    EXPECT_EQ(invitation->getIcon(), "i.png");
    EXPECT_EQ(Present::createWithJson(nullptr), nullptr);
}

TEST_F(RecordStoreTest, NullColumnReadsAsEmptyText) {
    PresentManager::create();
    // The table must exist before this raw insert, hence the create() above. The insert sets num
    // to NULL and does not name presentId, which SQLite then fills with NULL as well.
    rawSql("insert into HxPresent ( id, num ) values ( 4, NULL )");
    auto rows = PresentManager::create()->selectAll();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->getStored("presentId"), "");
    EXPECT_EQ(rows[0]->getPresentId(), "");
    EXPECT_EQ(rows[0]->getPresentNum(), 0);
}

TEST_F(RecordStoreTest, ValuesAreBoundSoQuotesCannotChangeTheStatement) {
    // The record store never pastes values into SQL, whatever the cipher gives.
    PresentManager* manager = PresentManager::create();
    engine::RefPtr<Present> row(Present::create());
    // setStored() puts the text into the column as it is, without the cipher. Pasted into a
    // statement, it would read presentId = 'x' OR '1'='1' and match both rows; bound, it matches
    // only its own.
    row->setStored("presentId", "x' OR '1'='1");
    manager->save(row.get());
    manager->save(present("p1", 1, 0).get());
    EXPECT_EQ(manager->selectWithEntity(row.get()).size(), 1u);
    EXPECT_TRUE(manager->deleteWithEntity(row.get()));
    EXPECT_EQ(manager->selectAll().size(), 1u);
}

TEST_F(RecordStoreTest, TamperedValueReadsAsZeroAndIsLoggedOnce) {
    PresentManager* manager = PresentManager::create();
    manager->save(present("p1", 5, 0).get());
    // Only the num column is overwritten, so the id in the same row must still read as p1.
    rawSql("update HxPresent set num = 'AAAAtampered'");
    // Drops earlier messages, so that the count below covers only the reads that follow.
    driver->clearLog();
    auto row = manager->selectAll().front();
    EXPECT_EQ(row->getPresentNum(), 0);
    EXPECT_EQ(row->getPresentNum(), 0);
    EXPECT_EQ(row->getPresentId(), "p1");
    int lines = 0;
    for (const auto& line : driver->logLines())
        lines += line.find("column num") != std::string::npos;
    // The number was read twice above, but the unreadable column is reported once.
    EXPECT_EQ(lines, 1);
}

// A row kept in memory decrypts each value once; a value set on it reads back
// without decrypting and still reaches the file as cipher text.
TEST_F(RecordStoreTest, KeptRowsDecryptEachValueOnce) {
    PresentManager* manager = PresentManager::create();
    manager->save(present("p1", 5, 0).get());
    auto row = manager->selectAll().front();
    host.clearCalls();
    for (int read = 0; read < 3; ++read) {
        EXPECT_EQ(row->getPresentNum(), 5);
        EXPECT_EQ(row->getPresentId(), "p1");
    }
    EXPECT_EQ(host.callsNamed("aesDecrypt").size(), 2u);

    row->setPresentNum(7);
    host.clearCalls();
    EXPECT_EQ(row->getPresentNum(), 7);
    EXPECT_TRUE(host.callsNamed("aesDecrypt").empty());
    manager->save(row.get());
    EXPECT_EQ(PresentManager::create()->selectAll().front()->getPresentNum(), 7);

    // Stored text put in place of a value is what reads back.
    row->setStored("num", manager->selectAll().front()->getStored("presentId"));
    EXPECT_EQ(row->getPresentId(), "p1");
    EXPECT_EQ(row->getText("num"), "p1");
}

TEST_F(RecordStoreTest, TransactionKeepsAllOrNothing) {
    {
        // The managers write to the same database, so their saves fall inside this transaction
        // until it commits or its scope ends.
        HxTransaction transaction("new.db");
        ASSERT_TRUE(transaction.isActive());
        PresentManager::create()->save(present("kept", 1, 0).get());
        EXPECT_TRUE(transaction.commit());
    }
    {
        HxTransaction transaction("new.db");
        PresentManager::create()->save(present("dropped", 1, 0).get());
        {
            HxTransaction joined("new.db");  // fails without committing
        }
        // The inner transaction joined this one and ended without a commit. That spoils the whole,
        // so the outer commit is refused and the row saved before it is lost too.
        EXPECT_FALSE(transaction.commit());
    }
    {
        // Leaving the scope without commit() rolls the row back.
        HxTransaction abandoned("new.db");
        PresentManager::create()->save(present("abandoned", 1, 0).get());
    }
    auto rows = PresentManager::create()->selectAll();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->getPresentId(), "kept");
}

TEST_F(RecordStoreTest, SavedDataCheckTellsFreshReadableAndUnreadableWithoutWriting) {
    EXPECT_EQ(StoredDataCheck::check(), StoredDataState::Fresh);
    // Opening a missing SQLite file normally creates it, so this shows that the check leaves no
    // empty database behind on a first start.
    EXPECT_FALSE(std::filesystem::exists(databasePath()));

    PlayerParameterManager* manager = PlayerParameterManager::create();
    engine::RefPtr<PlayerPrameter> jewel(PlayerPrameter::create());
    jewel->setName("Jewel");
    jewel->setValue(42);
    manager->save(jewel.get());
    EXPECT_EQ(StoredDataCheck::check(), StoredDataState::Readable);

    // Damages the value column only. The name beside it is untouched, and one bad value must not
    // condemn the whole database.
    rawSql("update PlayerParameter set value = 'AAAAtampered'");
    // Taken after the damage, so any later difference could come only from the checks.
    std::string before = fileBytes();
    EXPECT_EQ(StoredDataCheck::check(), StoredDataState::Readable) << "one tampered value";
    // Under another key of the usual length nothing stored opens any more, and that is what
    // separates Unreadable from a single damaged value.
    useValueKey("ffffffffffffffffffffffffffffffff");
    EXPECT_EQ(StoredDataCheck::check(), StoredDataState::Unreadable);
    EXPECT_EQ(fileBytes(), before) << "the check never writes";
    EXPECT_TRUE(driver->logged("cannot be read with the value key"));
}
}  // namespace
