/*
 * Keeps rotating copies of the game database and puts one back when the database is damaged. New
 * content is written under a temporary name, synced and then renamed, so a failure midway leaves
 * no half-written file under a final name. The backup folder is its own index: copies() reads
 * sequence and time back from the file names that backUp gave. Restoring and creating replace the
 * database file by rename, so no connection may be open on it then, or it would go on using the
 * old file.
 */
#include "records/StoredDataBackup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "records/HxBaseManager.h"
#include "records/HxTableManager.h"
#include "records/StoredDataCheck.h"

namespace fs = std::filesystem;

namespace {
const char* const kBackupFolder = "backups";

std::string gamePath() {
    return HxBaseManager::databasePath(kGameDatabaseFile);
}

std::string localStamp(const char* format) {
    std::tm local = engine::Clock::localTime(engine::Clock::now());
    // The expanded format must fit in 31 characters plus the terminator; "%Y%m%d-%H%M%S" needs 15.
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

void removeQuietly(const std::string& path) {
    std::error_code error;
    fs::remove(path, error);
}

// Flushes a file's bytes to the disk before it is renamed into place, so
// the rename never shows a name without its content.
bool syncFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool renameInto(const std::string& from, const std::string& to) {
    std::error_code error;
    // An existing target is replaced in one step. Both paths must be on the same file system,
    // which is why the temporary names lie beside the final ones.
    fs::rename(from, to, error);
    if (!error) return true;
    engine::log("could not rename %s to %s: %s", from.c_str(), to.c_str(), error.message().c_str());
    return false;
}

// A consistent copy of the database `from`, even while it has a journal.
bool onlineCopy(const std::string& from, const std::string& to) {
    sqlite3* source = nullptr;
    sqlite3* target = nullptr;
    bool ok = sqlite3_open_v2(from.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              sqlite3_open_v2(to.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
        // -1 copies all pages in one step. A locked source does not give SQLITE_DONE, so the copy
        // fails at once instead of waiting.
        ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        if (sqlite3_backup_finish(backup) != SQLITE_OK) ok = false;
    }
    if (!ok) engine::log("backup of %s failed: %s", from.c_str(), sqlite3_errmsg(target));
    sqlite3_close(target);
    sqlite3_close(source);
    return ok;
}

// The copy described by a file name of backups/, if it is one.
std::optional<StoredDataCopy> parseCopy(const fs::path& file) {
    const std::string leaf = file.filename().string();
    long sequence = 0;
    int date[6] = {};
    int length = 0;
    // %n is not counted among the 7 conversions. It records where matching ended, so a name with
    // text after ".db" is refused, and one without ".db" leaves length at 0.
    // "new-000012-20240102-030405.db" gives sequence 12 and time "2024-01-02 03:04:05".
    if (std::sscanf(leaf.c_str(), "new-%ld-%4d%2d%2d-%2d%2d%2d.db%n", &sequence, &date[0], &date[1],
                    &date[2], &date[3], &date[4], &date[5], &length) != 7 ||
        length != static_cast<int>(leaf.size()))
        return std::nullopt;
    char time[32];
    std::snprintf(time, sizeof time, "%04d-%02d-%02d %02d:%02d:%02d", date[0], date[1], date[2],
                  date[3], date[4], date[5]);
    return StoredDataCopy{file.string(), sequence, time};
}

// `base`, or `base` with "-2", "-3", ... when that name is taken.
std::string unusedName(const std::string& base) {
    std::error_code error;
    std::string name = base;
    for (int n = 2; fs::exists(name, error); ++n) name = base + "-" + std::to_string(n);
    return name;
}
}  // namespace

std::string StoredDataBackup::backupDirectory() {
    return HxBaseManager::databasePath(kBackupFolder);
}

std::vector<StoredDataCopy> StoredDataBackup::copies() {
    std::vector<StoredDataCopy> found;
    std::error_code error;
    // A missing folder sets error and gives an empty list instead of throwing.
    for (const auto& entry : fs::directory_iterator(backupDirectory(), error)) {
        if (auto copy = parseCopy(entry.path())) found.push_back(*copy);
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.sequence > b.sequence; });
    return found;
}

bool StoredDataBackup::backUp() {
    std::error_code error;
    if (!fs::exists(gamePath(), error)) return false;
    const std::string dir = backupDirectory();
    fs::create_directories(dir, error);
    std::vector<StoredDataCopy> existing = copies();
    char name[64];
    // One above the highest sequence present: after 12 comes "new-000013-...". Copies are sorted
    // by the number, so running past six digits keeps the order.
    std::snprintf(name, sizeof name, "new-%06ld-%s.db",
                  existing.empty() ? 1L : existing.front().sequence + 1,
                  localStamp("%Y%m%d-%H%M%S").c_str());
    // parseCopy refuses this name, so an unfinished copy is not listed, restored or counted.
    const std::string partial = dir + "/copying.partial";
    removeQuietly(partial);
    removeQuietly(partial + "-journal");
    if (!onlineCopy(gamePath(), partial) || !syncFile(partial) ||
        !renameInto(partial, dir + "/" + name)) {
        removeQuietly(partial);
        return false;
    }
    existing = copies();
    // The new copy is in the list by now: with four copies, index 3, the oldest, goes. Pruning
    // after the rename means a failed backup costs no older copy.
    for (std::size_t i = kKeptCopies; i < existing.size(); ++i) removeQuietly(existing[i].path);
    return true;
}

bool StoredDataBackup::backUpIfDue() {
    static std::optional<std::int64_t> lastCopy;
    const std::int64_t now = engine::Clock::now();
    // lastCopy lives in memory, so the first call in a process goes on to backUp(). After a copy
    // at 1000, a call at 1599 is refused and one at 1600 goes ahead; so does one at 900, after the
    // clock was set back.
    if (lastCopy && now >= *lastCopy && now - *lastCopy < kSecondsBetweenCopies) return false;
    // A failure leaves lastCopy alone, so the next call tries again.
    if (!backUp()) return false;
    lastCopy = now;
    return true;
}

std::optional<StoredDataCopy> StoredDataBackup::restoreAfterDamage() {
    const std::string path = gamePath();
    const std::string aside = unusedName(path + ".damaged-" + localStamp("%Y%m%d-%H%M%S"));
    // The journal belongs to the damaged file: played into a restored copy
    // it would damage that too.
    std::error_code error;
    // The journal keeps the database's new name plus "-journal", the name under which SQLite looks
    // for it, so the two still belong together.
    if (!renameInto(path, aside) || (fs::exists(path + "-journal", error) &&
                                     !renameInto(path + "-journal", aside + "-journal")))
        return std::nullopt;
    engine::log("the damaged saved data was kept as %s", aside.c_str());
    for (const StoredDataCopy& copy : copies()) {
        if (StoredDataCheck::checkFile(copy.path) != StoredDataState::Readable) continue;
        // The backup is duplicated rather than moved, so it stays in the folder after a restore.
        const std::string restoring = path + ".restoring";
        fs::copy_file(copy.path, restoring, fs::copy_options::overwrite_existing, error);
        if (error || !syncFile(restoring) || !renameInto(restoring, path)) {
            engine::log("backup %s could not be restored", copy.path.c_str());
            removeQuietly(restoring);
            continue;
        }
        engine::log("saved data restored from the backup of %s", copy.time.c_str());
        return copy;
    }
    engine::log("no backup of the saved data could be restored; a new game starts");
    return StoredDataCopy{};
}

bool StoredDataBackup::createEmptyDatabase() {
    const std::string path = gamePath();
    // SQLite would take a leftover journal for the new database's own and could roll its old pages
    // into it.
    removeQuietly(path + "-journal");
    const std::string creating = path + ".creating";
    removeQuietly(creating);
    removeQuietly(creating + "-journal");
    sqlite3* db = nullptr;
    // Setting the version writes the database header: the file is whole.
    bool ok = sqlite3_open_v2(creating.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK &&
              sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) engine::log("the new database could not be created: %s", sqlite3_errmsg(db));
    sqlite3_close(db);
    // The rename would replace a database already at this path, so call this only when there is
    // none.
    return ok && syncFile(creating) && renameInto(creating, path);
}
