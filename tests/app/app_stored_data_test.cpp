// Start-up on a saved game that is damaged, foreign or odd: each gives a
// defined result and never a silent new game. A damaged file is kept aside
// and the newest backup restored with a notice; without a backup a new game
// starts with a notice; a file of another key is refused untouched.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "ChildProcess.h"
#include "DataKeeper.h"
#include "GameApplication.h"
#include "GameController.h"
#include "GameSession.h"
#include "GameUtility.h"
#include "LocalizedString.h"
#include "MainScene.h"
#include "engine/render/LabelBMFont.h"
#include "framework/HxAlertView.h"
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

// What a start found.
struct Outcome {
    bool field = false;  // the main field came up
    // Stays -1 when no field came up, which keeps that case apart from the 0 jewels of a new game.
    long long jewel = -1;
    std::string notice;  // the alert over the field, if any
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

    // Starts the game in a fresh process (splash, import, field).
    Outcome start(const std::function<void()>& before = {}) {
        const fs::path result = driver->writableDir() / "outcome.txt";
        // A child that dies early then leaves no file, and the reads below keep the defaults: no
        // field, -1 jewels, no notice.
        fs::remove(result);
        test::runInChild([&] {
            // Runs inside the child ahead of the launch, so a changed key or clock affects this
            // start and not the next one.
            if (before) before();
            GameApplication app;
            driver->launch(app);
            driver->step(1.0);
            auto* field = dynamic_cast<MainScene*>(GameUtility::getRunningScene());
            std::ofstream out(result);
            out << (field ? 1 : 0) << "\n"
                << (field ? DataKeeper::getInstance()->getJewel() : -1) << "\n"
                << (field ? field->getFieldEarn() : "") << "\n"
                << alertOn(field);
            return 0;
        });
        std::ifstream in(result);
        Outcome outcome;
        std::string fieldEarn;
        in >> outcome.field >> outcome.jewel >> fieldEarn;
        // Drops the newline after the field's value, which would otherwise become the first
        // character of the notice.
        in.ignore();
        // The zero byte as delimiter reads to the end of the file, since a restore notice holds a
        // newline before the backup's time.
        std::getline(in, outcome.notice, '\0');
        fieldValue = fieldEarn;
        return outcome;
    }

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

}  // namespace
