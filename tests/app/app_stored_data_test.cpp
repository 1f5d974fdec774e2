// Start-up on a saved game that is damaged, missing, foreign, locked or odd:
// each gives a defined result and never a silent new game. A damaged or
// missing file is restored from the newest readable backup with a notice;
// without one a new game starts with a notice and the old backups are kept
// aside; a file of another key is refused untouched, unless a backup of this
// key exists. A start that cannot go on says why and changes nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>

#include "ChildProcess.h"
#include "DataKeeper.h"
#include "FileSizeLimit.h"
#include "GameApplication.h"
#include "GameController.h"
#include "GameSession.h"
#include "GameUtility.h"
#include "LocalizedString.h"
#include "MainScene.h"
#include "engine/render/LabelBMFont.h"
#include "engine/scene/Director.h"
#include "framework/HxAlertView.h"
#include "records/HxBaseManager.h"
#include "records/StoredDataBackup.h"

namespace {

namespace fs = std::filesystem;

// Builds a real saved game, spoils its file or its surroundings, starts the game on it and checks
// what the player gets. Saving and starting each run in a child process, so the game's singletons
// begin fresh every time; the writable directory is what the steps share. A test calls
// savedGameWithBackup() first, alters new.db from the parent, then calls start(), whose child
// reports through outcome.txt because its memory is lost when it ends. The parent reads that file
// back into an Outcome.
std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Damaged databases kept in the writable directory (their journals beside).
std::vector<fs::path> keptAside(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // rfind() from position 0 is a prefix test. Journals are skipped so that a database kept
        // together with its journal counts as one.
        if (name.rfind("new.db.damaged-", 0) == 0 && name.find("journal") == std::string::npos)
            found.push_back(entry.path());
    }
    return found;
}

// Returns the text of the first label in the first alert panel found on the layer. A missing layer
// or alert gives an empty string, so start() can pass its field without checking it.
std::string alertOn(engine::Node* layer) {
    if (!layer) return "";
    for (engine::Node* child : layer->getChildren()) {
        auto* view = dynamic_cast<HxAlertView*>(child);
        engine::Node* panel = view ? view->getChildByTag(HxAlertView::kPanelTag) : nullptr;
        if (!panel) continue;
        for (engine::Node* part : panel->getChildren())
            if (auto* label = dynamic_cast<engine::LabelBMFont*>(part)) return label->getString();
    }
    return "";
}

// The text of the first label straight on the running scene (the screen of
// a start that did not go on).
std::string messageShown() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    for (engine::Node* child : scene ? scene->getChildren() : std::vector<engine::Node*>{})
        if (auto* label = dynamic_cast<engine::LabelBMFont*>(child)) return label->getString();
    return "";
}

std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

// Another process holding a lock on `db` ("BEGIN EXCLUSIVE" or "BEGIN
// IMMEDIATE") for `millis` milliseconds, or until it is ended.
pid_t holdLock(const std::string& db, const char* begin, int millis) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    pid_t holder = fork();
    if (holder == 0) {
        sqlite3* connection = nullptr;
        char taken = sqlite3_open(db.c_str(), &connection) == SQLITE_OK &&
                             sqlite3_exec(connection, begin, nullptr, nullptr, nullptr) == SQLITE_OK
                         ? 1
                         : 0;
        if (write(ready[1], &taken, 1) != 1) _exit(2);
        usleep(static_cast<useconds_t>(millis) * 1000);
        sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(connection);
        _exit(0);
    }
    close(ready[1]);
    char taken = 0;
    if (read(ready[0], &taken, 1) != 1 || !taken) holder = -1;
    close(ready[0]);
    return holder;
}

void endHolder(pid_t holder) {
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
}

// What a start found.
struct Outcome {
    bool field = false;  // the main field came up
    long long jewel = -1;
    std::string notice;   // the alert over the field, if any
    std::string failure;  // why the start did not go on, if it did not
    std::string shown;    // the message on the screen of such a start
};

class AppStoredDataTest : public GameSession {
  protected:
    // A played game with 77 jewels in its backup and 99 in new.db.
    void savedGameWithBackup(bool withBackup) {
        // Statuses 1, 2 and 3 tell which step failed: opening the data, the first save or its
        // backup, or the second save.
        ASSERT_EQ(test::runInChild([&] {
                      if (!GameController::sharedInstance()->initData()) return 1;
                      DataKeeper* keeper = DataKeeper::getInstance();
                      keeper->setTutorial(5);
                      keeper->setTotalEarn("1000");
                      // Both times are set to the present, so a start at the same clock finds no
                      // time away to pay for.
                      keeper->setAppBGTime(static_cast<long>(driver->now()));
                      keeper->setLastSeenTime(static_cast<long>(driver->now()));
                      keeper->setJewel(77);
                      if (!keeper->save() || (withBackup && !StoredDataBackup::backUp())) return 2;
                      keeper->setJewel(99);
                      return keeper->save() ? 0 : 3;
                  }),
                  0);
    }

    // Starts the game in a fresh process (splash, import, field), with
    // files limited to `fileLimit` bytes while it starts when that is set.
    Outcome start(const std::function<void()>& before = {}) {
        const fs::path result = driver->writableDir() / "outcome.txt";
        fs::remove(result);
        test::runInChild([&] {
            if (before) before();
            if (fileLimit) test::limitFileSize(*fileLimit);
            GameApplication app;
            driver->launch(app);
            driver->step(1.0);
            test::limitFileSize(RLIM_INFINITY);
            auto* field = dynamic_cast<MainScene*>(GameUtility::getRunningScene());
            std::ofstream out(result);
            out << (field ? 1 : 0) << "\n"
                << (field ? DataKeeper::getInstance()->getJewel() : -1) << "\n"
                << (field ? field->getFieldEarn() : "-") << "\n"
                << oneLine(GameApplication::startFailure()) << "\n"
                << oneLine(messageShown()) << "\n"
                << alertOn(field);
            return 0;
        });
        std::ifstream in(result);
        Outcome outcome;
        std::string fieldEarn;
        in >> outcome.field >> outcome.jewel >> fieldEarn;
        in.ignore();
        std::getline(in, outcome.failure);
        std::getline(in, outcome.shown);
        std::getline(in, outcome.notice, '\0');
        fieldValue = fieldEarn;
        return outcome;
    }

    // The start failed with the text of `key` on its screen.
    static void expectStartFailed(const Outcome& outcome, const char* key) {
        EXPECT_FALSE(outcome.field);
        EXPECT_EQ(outcome.failure, oneLine(LocalizedString(key)));
        EXPECT_EQ(outcome.shown, outcome.failure);
    }

    // Every file of the data folder but the test's own, by name.
    std::set<std::string> dataFiles() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(driver->writableDir())) {
            std::string name = entry.path().filename().string();
            if (name != "outcome.txt" && name != "overrides") names.insert(name);
        }
        return names;
    }

    std::optional<rlim_t> fileLimit;

    fs::path db() const { return databasePath(); }
    std::string fieldValue;
};

TEST_F(AppStoredDataTest, ADamagedFileIsKeptAsideAndTheNewestBackupRestoredWithANotice) {
    const struct {
        const char* damage;
        std::function<std::string(const std::string&)> apply;
    } damages[] = {
        {"bytes overwritten in the middle",
         [](std::string bytes) {
             // The division rounds the middle down to a 4096-byte boundary: for 28672 bytes, 14336
             // / 4096 gives 3, so bytes 12288 to 16383 are overwritten. The file keeps its length.
             bytes.replace(bytes.size() / 2 / 4096 * 4096, 4096, 4096, '\xa5');
             return bytes;
         }},
        {"not a database", [](const std::string&) { return std::string("these are no pages"); }},
        {"truncated", [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }},
        {"empty file", [](const std::string&) { return std::string(); }},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.damage);
        // Backups, files kept aside and the database all go before each case; leftovers would
        // upset the count of one file aside and the choice of the first backup.
        fs::remove_all(driver->writableDir() / "backups");
        for (const auto& entry : fs::directory_iterator(driver->writableDir()))
            if (entry.path().filename().string().rfind("new.db.damaged-", 0) == 0)
                fs::remove(entry.path());
        fs::remove(db());
        savedGameWithBackup(true);
        const std::string damaged = damage.apply(bytesOf(db()));
        writeBytes(db(), damaged);
        const std::string backupTime = StoredDataBackup::copies().at(0).time;

        Outcome outcome = start();
        EXPECT_TRUE(outcome.field);
        EXPECT_EQ(outcome.jewel, 77) << "the backup's progress";
        EXPECT_EQ(outcome.notice,
                  std::string(LocalizedString("DATA_RESTORED_ALERT")) + "\n" + backupTime);
        auto aside = keptAside(driver->writableDir());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(bytesOf(aside[0]), damaged) << "kept byte for byte";

        // This start opens what the first one left behind, so 77 again shows that the restored
        // game reached the file.
        outcome = start();
        EXPECT_EQ(outcome.jewel, 77);
        EXPECT_EQ(outcome.notice, "") << "told once";
    }
}

TEST_F(AppStoredDataTest, ADamagedFileWithoutABackupStartsANewGameWithANotice) {
    savedGameWithBackup(false);
    writeBytes(db(), "not a database");
    Outcome outcome = start();
    EXPECT_TRUE(outcome.field);
    // A result of 99 would mean the old save was still read, and -1 that no field came up.
    EXPECT_EQ(outcome.jewel, 0) << "the start value of a new game";
    EXPECT_EQ(outcome.notice, LocalizedString("DATA_DAMAGED_NEW_GAME_ALERT"));
    auto aside = keptAside(driver->writableDir());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(bytesOf(aside[0]), "not a database");
}

TEST_F(AppStoredDataTest, AFileOfAnotherKeyStaysRefusedAndUntouchedEvenWithABackup) {
    savedGameWithBackup(true);
    const std::string before = bytesOf(db());
    Outcome outcome = start([] { useValueKey("ffffffffffffffffffffffffffffffff"); });
    EXPECT_FALSE(outcome.field);
    EXPECT_EQ(bytesOf(db()), before);
    // A file of another key is not treated as damage, so nothing is moved aside and the backup is
    // not put in its place.
    EXPECT_TRUE(keptAside(driver->writableDir()).empty());
}

TEST_F(AppStoredDataTest, AStaleJournalAndAClockIn1970Or2100PlayOnWithTheSavedGame) {
    savedGameWithBackup(true);
    const struct {
        const char* input;
        std::function<void()> before;
    } inputs[] = {
        {"stale journal",
         [this] { writeBytes(db().string() + "-journal", std::string(1024, '\x5a')); }},
        {"clock in 1970", [this] { driver->advanceClock(10 - driver->now()); }},
        {"clock in 2100", [this] { driver->advanceClock(4102444800LL - driver->now()); }},
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.input);
        Outcome outcome = start(input.before);
        EXPECT_TRUE(outcome.field);
        // 99 comes from new.db itself; 77 would mean that the backup had been restored over a good
        // save.
        EXPECT_EQ(outcome.jewel, 99);
        EXPECT_EQ(outcome.notice, "");
        EXPECT_EQ(fieldValue, "0") << "no time away is paid for a clock behind the last save";
    }
    EXPECT_TRUE(keptAside(driver->writableDir()).empty());
}

TEST_F(AppStoredDataTest, ALockThatOutlastsTheBusyTimeoutFailsTheStartAndChangesNothing) {
    savedGameWithBackup(true);
    const std::string before = bytesOf(db());
    const auto files = dataFiles();
    for (const char* lock : {"BEGIN EXCLUSIVE", "BEGIN IMMEDIATE"}) {
        SCOPED_TRACE(lock);
        pid_t holder = holdLock(db(), lock, 60000);
        ASSERT_GT(holder, 0);
        Outcome outcome = start([] { HxBaseManager::setBusyTimeout(200); });
        endHolder(holder);
        expectStartFailed(outcome, "DATA_LOCKED_ALERT");
        EXPECT_EQ(bytesOf(db()), before);
        EXPECT_EQ(dataFiles(), files) << "nothing kept aside, restored or created";
        EXPECT_EQ(StoredDataBackup::copies().size(), 1u);
    }
    Outcome outcome = start();
    EXPECT_EQ(outcome.jewel, 99) << "once the lock is gone the game plays on";
    EXPECT_EQ(outcome.notice, "");
}

TEST_F(AppStoredDataTest, ALockOfHalfASecondIsWaitedOut) {
    savedGameWithBackup(true);
    pid_t holder = holdLock(db(), "BEGIN EXCLUSIVE", 500);
    ASSERT_GT(holder, 0);
    Outcome outcome = start();
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(outcome.field);
    EXPECT_EQ(outcome.jewel, 99);
    EXPECT_EQ(outcome.notice, "");
    EXPECT_TRUE(keptAside(driver->writableDir()).empty());
}

TEST_F(AppStoredDataTest, AFirstStartThatCannotWriteItsDatabaseStopsBeforeTheTutorial) {
    // 0 bytes: not even the empty database; 16 KB: the import runs out.
    for (rlim_t limit : {rlim_t{0}, rlim_t{16384}}) {
        SCOPED_TRACE(limit);
        fileLimit = limit;
        expectStartFailed(start(), "DATA_WRITE_FAILED_ALERT");
        EXPECT_EQ(dataFiles(), std::set<std::string>{})
            << "no empty new.db left to read as damaged";
    }
    fileLimit.reset();
    Outcome outcome = start();
    EXPECT_TRUE(outcome.field);
    EXPECT_EQ(outcome.failure, "");
    EXPECT_NE(outcome.notice, LocalizedString("DATA_DAMAGED_NEW_GAME_ALERT"));
    EXPECT_TRUE(keptAside(driver->writableDir()).empty());
}

TEST_F(AppStoredDataTest, ADamagedFileWithABackupAndAFullDiskSaysSoAndChangesNothing) {
    savedGameWithBackup(true);
    writeBytes(db(), "not a database");
    const auto files = dataFiles();
    fileLimit = 0;
    expectStartFailed(start(), "DATA_WRITE_FAILED_ALERT");
    EXPECT_EQ(bytesOf(db()), "not a database");
    EXPECT_EQ(dataFiles(), files);
    fileLimit.reset();
    EXPECT_EQ(start().jewel, 77) << "with space again the backup is restored";
}

TEST_F(AppStoredDataTest, AMissingFileIsRestoredFromTheNewestReadableCopy) {
    const std::string restoring = db().string() + ".restoring";
    const struct {
        const char* how;
        std::function<void()> lose;
    } losses[] = {
        {"deleted by hand", [this] { fs::remove(db()); }},
        // What a restore killed between its two renames used to leave.
        {"a restore killed half way",
         [&, this] {
             fs::rename(db(), db().string() + ".damaged-20261224-120000");
             writeBytes(restoring, bytesOf(StoredDataBackup::copies().at(0).path).substr(0, 9000));
         }},
        {"only the copy of an interrupted restore",
         [&, this] {
             fs::copy_file(StoredDataBackup::copies().at(0).path, restoring);
             fs::remove_all(StoredDataBackup::backupDirectory());
             fs::remove(db());
         }},
    };
    for (const auto& loss : losses) {
        SCOPED_TRACE(loss.how);
        fs::remove_all(driver->writableDir() / "backups");
        for (const auto& name : dataFiles()) fs::remove(driver->writableDir() / name);
        savedGameWithBackup(true);
        const std::string backupTime = StoredDataBackup::copies().at(0).time;
        loss.lose();

        Outcome outcome = start();
        EXPECT_TRUE(outcome.field);
        EXPECT_EQ(outcome.jewel, 77) << "the backup's progress, no new game";
        const std::string told = LocalizedString("DATA_MISSING_RESTORED_ALERT");
        EXPECT_EQ(outcome.notice.substr(0, told.size()), told);
        if (fs::exists(StoredDataBackup::backupDirectory())) {
            std::string expected = told;
            expected.append("\n").append(backupTime);
            EXPECT_EQ(outcome.notice, expected);
        }
        EXPECT_FALSE(fs::exists(restoring));
        EXPECT_EQ(start().notice, "") << "told once";
    }
}

TEST_F(AppStoredDataTest, ANewGameOfAnotherKeyKeepsTheOldBackupsAndTheOldKeyGetsItsGameBack) {
    savedGameWithBackup(true);  // this key: 77 in the backup
    const std::string oldBackup = bytesOf(StoredDataBackup::copies().at(0).path);
    const std::string oldTime = StoredDataBackup::copies().at(0).time;
    writeBytes(db(), "not a database");
    const auto otherKey = [] { useValueKey("ffffffffffffffffffffffffffffffff"); };
    Outcome outcome = start(otherKey);
    EXPECT_TRUE(outcome.field);
    EXPECT_EQ(outcome.notice, LocalizedString("DATA_DAMAGED_NEW_GAME_ALERT"));

    // The new game plays on and makes more copies than are kept.
    ASSERT_EQ(test::runInChild([&] {
                  otherKey();
                  if (!GameController::sharedInstance()->initData()) return 1;
                  GameApplication::setDataReady(true);
                  DataKeeper::getInstance()->setJewel(5);
                  for (int copy = 0; copy < 5; ++copy) {
                      driver->advanceClock(StoredDataBackup::kSecondsBetweenCopies + 1);
                      if (!GameApplication::saveState()) return 2;
                  }
                  return 0;
              }),
              0);
    const std::string newGame = bytesOf(db());
    bool oldCopyKept = false;
    for (const auto& entry : fs::recursive_directory_iterator(driver->writableDir()))
        if (entry.is_regular_file() && bytesOf(entry.path()) == oldBackup) oldCopyKept = true;
    EXPECT_TRUE(oldCopyKept) << "the other game's copies never rotated it out";

    outcome = start();  // this key again
    EXPECT_TRUE(outcome.field);
    EXPECT_EQ(outcome.jewel, 77);
    EXPECT_EQ(outcome.notice,
              std::string(LocalizedString("DATA_OTHER_KEY_RESTORED_ALERT")) + "\n" + oldTime);
    bool newGameKept = false;
    for (const auto& name : dataFiles())
        if (name.rfind("new.db.unreadable-", 0) == 0 && name.find("journal") == std::string::npos)
            newGameKept = bytesOf(driver->writableDir() / name) == newGame;
    EXPECT_TRUE(newGameKept) << "the other key's game is kept aside";
}

TEST_F(AppStoredDataTest, ANewDbThatIsAFolderOrALinkIsLeftAloneAndTheStartSaysSo) {
    savedGameWithBackup(true);
    const fs::path elsewhere = driver->writableDir() / "elsewhere.db";
    fs::rename(db(), elsewhere);
    const std::string saved = bytesOf(elsewhere);
    const struct {
        const char* what;
        std::function<void()> make;
    } inputs[] = {
        {"a folder", [this] { writeBytes((fs::create_directory(db()), db() / "notes.txt"), "x"); }},
        {"a link to the saved game", [&, this] { fs::create_symlink(elsewhere, db()); }},
        {"a dangling link",
         [this] { fs::create_symlink(driver->writableDir() / "gone.db", db()); }},
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.what);
        fs::remove_all(db());
        input.make();
        const auto files = dataFiles();
        const auto type = fs::symlink_status(db()).type();
        expectStartFailed(start(), "DATA_NOT_A_FILE_ALERT");
        EXPECT_EQ(fs::symlink_status(db()).type(), type);
        EXPECT_EQ(dataFiles(), files);
        EXPECT_EQ(bytesOf(elsewhere), saved);
        EXPECT_EQ(StoredDataBackup::copies().size(), 1u);
        if (fs::is_directory(fs::symlink_status(db()))) {
            EXPECT_EQ(bytesOf(db() / "notes.txt"), "x");
        }
    }
}

}  // namespace
