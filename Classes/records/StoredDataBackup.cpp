#include "records/StoredDataBackup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/AsideName.h"
#include "records/HxBaseManager.h"
#include "records/HxTableManager.h"
#include "records/StoredDataCheck.h"

namespace fs = std::filesystem;

namespace {
const char* const kBackupFolder = "backups";
// An earlier game's backups are kept aside as "backups.kept-<time>".
const char* const kKeptLabel = "kept";
const std::string kKeptFolderPrefix = std::string(kBackupFolder) + "." + kKeptLabel + "-";

// The time of the newest copy in each backup folder, once read from the
// folder; kept by this process as it makes copies, so a save does not list
// the folder.
std::map<std::string, std::int64_t>& newestCopyTimes() {
    static std::map<std::string, std::int64_t> seconds;
    return seconds;
}

std::string gamePath() {
    return HxBaseManager::databasePath(kGameDatabaseFile);
}

std::string restoringPath() {
    return gamePath() + ".restoring";
}

std::string stampOf(std::int64_t seconds, const char* format) {
    std::tm local = engine::Clock::localTime(seconds);
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

std::string localStamp(const char* format) {
    return stampOf(engine::Clock::now(), format);
}

void removeQuietly(const std::string& path) {
    std::error_code error;
    fs::remove(path, error);
}

bool isFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(path, error));
}

// Flushes a file's bytes (or a folder's entries) to the disk, so a rename
// never shows a name without its content, and a rename itself survives.
bool syncPath(const std::string& path, int flags = O_RDONLY) {
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool syncFolder(const std::string& path) {
    return syncPath(path, O_RDONLY | O_DIRECTORY);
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
        sqlite3_busy_timeout(source, HxBaseManager::busyTimeout());
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
        ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        if (sqlite3_backup_finish(backup) != SQLITE_OK) ok = false;
    }
    if (!ok) engine::log("backup of %s failed: %s", from.c_str(), sqlite3_errmsg(target));
    sqlite3_close(target);
    sqlite3_close(source);
    return ok;
}

// The copy described by a file name of a backup folder, if it is one.
std::optional<StoredDataCopy> parseCopy(const fs::path& file) {
    const std::string leaf = file.filename().string();
    long sequence = 0;
    int date[6] = {};
    int length = 0;
    if (std::sscanf(leaf.c_str(), "new-%ld-%4d%2d%2d-%2d%2d%2d.db%n", &sequence, &date[0], &date[1],
                    &date[2], &date[3], &date[4], &date[5], &length) != 7 ||
        length != static_cast<int>(leaf.size()))
        return std::nullopt;
    char time[32];
    std::snprintf(time, sizeof time, "%04d-%02d-%02d %02d:%02d:%02d", date[0], date[1], date[2],
                  date[3], date[4], date[5]);
    std::tm local{};
    local.tm_year = date[0] - 1900;
    local.tm_mon = date[1] - 1;
    local.tm_mday = date[2];
    local.tm_hour = date[3];
    local.tm_min = date[4];
    local.tm_sec = date[5];
    local.tm_isdst = -1;
    return StoredDataCopy{file.string(), sequence, time,
                          static_cast<std::int64_t>(std::mktime(&local))};
}

std::vector<StoredDataCopy> copiesIn(const std::string& dir) {
    std::vector<StoredDataCopy> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        if (auto copy = parseCopy(entry.path())) found.push_back(*copy);
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.sequence > b.sequence; });
    return found;
}

// The backup folders kept aside by new games, newest first.
std::vector<std::string> keptFolders() {
    std::vector<std::string> folders;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(HxBaseManager::databasePath(""), error)) {
        if (entry.path().filename().string().rfind(kKeptFolderPrefix, 0) == 0)
            folders.push_back(entry.path().string());
    }
    std::sort(folders.rbegin(), folders.rend());
    return folders;
}

bool readable(const std::string& path) {
    return StoredDataCheck::checkFile(path) == StoredDataState::Readable;
}

// Keeps the newest readable copies and one readable copy more than a day
// older than the newest; removes the other readable and damaged copies.
void prune() {
    std::vector<StoredDataCopy> all = StoredDataBackup::copies();
    if (all.size() <= StoredDataBackup::kKeptCopies) return;
    const std::int64_t newest = all.front().seconds;
    std::size_t keptNew = 0;
    bool keptOld = false;
    for (const StoredDataCopy& copy : all) {
        StoredDataState state = StoredDataCheck::checkFile(copy.path);
        if (state == StoredDataState::Readable) {
            if (keptNew < StoredDataBackup::kKeptCopies) {
                ++keptNew;
                continue;
            }
            if (!keptOld && newest - copy.seconds > StoredDataBackup::kOldCopyAge) {
                keptOld = true;
                continue;
            }
        } else if (state != StoredDataState::Damaged) {
            continue;  // another game's copy, or busy: not ours to remove
        }
        removeQuietly(copy.path);
    }
}

// Links (or, where links are not possible, copies) `from` to `to`, so the
// file stays in place until the restored copy replaces it.
bool keepCopyOf(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::create_hard_link(from, to, error);
    if (error) fs::copy_file(from, to, error);
    if (!error) return true;
    engine::log("could not keep %s as %s: %s", from.c_str(), to.c_str(), error.message().c_str());
    return false;
}

std::string asideName(const std::string& keptAs) {
    return engine::asideName(gamePath(), keptAs);
}

// Moves new.db's journal beside its kept copy: played into a restored copy
// it would damage that.
bool moveJournal(const std::string& aside) {
    const std::string journal = gamePath() + "-journal";
    return !isFile(journal) || renameInto(journal, aside + "-journal");
}

// A copy left by an interrupted restore, with its file time.
std::optional<StoredDataCopy> leftRestoring() {
    struct stat info {};
    if (!isFile(restoringPath()) || ::stat(restoringPath().c_str(), &info) != 0 ||
        !readable(restoringPath()))
        return std::nullopt;
    return StoredDataCopy{restoringPath(), 0, stampOf(info.st_mtime, "%Y-%m-%d %H:%M:%S"),
                          info.st_mtime};
}

RestoreOutcome putInPlace(const StoredDataCopy& copy, const std::string& keptAs) {
    const std::string path = gamePath();
    const std::string restoring = restoringPath();
    if (copy.path != restoring) {
        removeQuietly(restoring);
        removeQuietly(restoring + "-journal");
        std::error_code error;
        fs::copy_file(copy.path, restoring, fs::copy_options::overwrite_existing, error);
        if (error || !syncPath(restoring)) {
            engine::log("backup %s could not be copied for the restore: %s", copy.path.c_str(),
                        error ? error.message().c_str() : "sync failed");
            removeQuietly(restoring);
            return {RestoreResult::WriteFailed, copy};
        }
    }
    if (isFile(path)) {
        const std::string aside = asideName(keptAs);
        if (!keepCopyOf(path, aside) || !moveJournal(aside)) {
            removeQuietly(restoring);
            return {RestoreResult::WriteFailed, copy};
        }
        engine::log("the saved data that could not be used was kept as %s", aside.c_str());
    } else {
        removeQuietly(path + "-journal");  // a journal without its database
    }
    if (!renameInto(restoring, path)) {
        removeQuietly(restoring);
        return {RestoreResult::WriteFailed, copy};
    }
    syncFolder(fs::path(path).parent_path().string());
    engine::log("saved data restored from the backup of %s", copy.time.c_str());
    return {RestoreResult::Restored, copy};
}
}  // namespace

std::string StoredDataBackup::backupDirectory() {
    return HxBaseManager::databasePath(kBackupFolder);
}

std::vector<StoredDataCopy> StoredDataBackup::copies() {
    return copiesIn(backupDirectory());
}

bool StoredDataBackup::backUp() {
    if (!isFile(gamePath())) return false;
    const std::string dir = backupDirectory();
    std::error_code error;
    fs::create_directories(dir, error);
    std::vector<StoredDataCopy> existing = copies();
    char name[64];
    std::snprintf(name, sizeof name, "new-%06ld-%s.db",
                  existing.empty() ? 1L : existing.front().sequence + 1,
                  localStamp("%Y%m%d-%H%M%S").c_str());
    const std::string partial = dir + "/copying.partial";
    removeQuietly(partial);
    removeQuietly(partial + "-journal");
    if (!onlineCopy(gamePath(), partial) || !syncPath(partial) ||
        !renameInto(partial, dir + "/" + name)) {
        removeQuietly(partial);
        return false;
    }
    syncFolder(dir);
    newestCopyTimes()[dir] = engine::Clock::now();
    prune();
    return true;
}

bool StoredDataBackup::backUpIfDue() {
    auto known = newestCopyTimes().find(backupDirectory());
    if (known == newestCopyTimes().end()) {
        std::vector<StoredDataCopy> existing = copies();
        if (!existing.empty())
            known = newestCopyTimes().emplace(backupDirectory(), existing.front().seconds).first;
    }
    const std::int64_t now = engine::Clock::now();
    if (known != newestCopyTimes().end() && now >= known->second &&
        now - known->second < kSecondsBetweenCopies)
        return false;
    return backUp();
}

RestoreOutcome StoredDataBackup::restore(const std::string& keptAs) {
    std::vector<std::string> folders{backupDirectory()};
    for (const std::string& kept : keptFolders()) folders.push_back(kept);
    for (const std::string& folder : folders) {
        for (const StoredDataCopy& copy : copiesIn(folder)) {
            if (readable(copy.path)) return putInPlace(copy, keptAs);
        }
    }
    if (auto left = leftRestoring()) return putInPlace(*left, keptAs);
    removeQuietly(restoringPath());
    return {};
}

bool StoredDataBackup::keepAside(const std::string& keptAs) {
    const std::string aside = asideName(keptAs);
    if (!renameInto(gamePath(), aside) || !moveJournal(aside)) return false;
    engine::log("the damaged saved data was kept as %s", aside.c_str());
    return true;
}

bool StoredDataBackup::keepBackupsAside() {
    if (copies().empty()) return true;
    const std::string kept =
        engine::asideName(HxBaseManager::databasePath(kBackupFolder), kKeptLabel);
    if (!renameInto(backupDirectory(), kept)) return false;
    newestCopyTimes().erase(backupDirectory());
    engine::log("the backups of an earlier game were kept in %s", kept.c_str());
    return true;
}

bool StoredDataBackup::createEmptyDatabase() {
    const std::string path = gamePath();
    removeQuietly(path + "-journal");
    const std::string creating = path + ".creating";
    auto clean = [&] {
        removeQuietly(creating);
        removeQuietly(creating + "-journal");
    };
    clean();
    sqlite3* db = nullptr;
    // Setting the version writes the database header: the file is whole.
    bool ok = sqlite3_open_v2(creating.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK &&
              sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) engine::log("the new database could not be created: %s", sqlite3_errmsg(db));
    sqlite3_close(db);
    ok = ok && syncPath(creating) && renameInto(creating, path);
    if (!ok) clean();
    return ok;
}
