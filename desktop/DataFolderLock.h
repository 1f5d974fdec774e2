// One game per data folder.
//
// take() opens "grazmoor.lock" in the folder and holds an exclusive flock on
// it for as long as the object lives. The kernel drops the lock when the
// process ends in any way (a crash, SIGKILL), so a lock file left behind
// never blocks a later start; what the file holds (the holder's process id,
// for people) means nothing to the lock. A lock file that cannot be written
// is still locked through a read-only descriptor.
//
//     desktop::DataFolderLock lock;
//     if (lock.take(dir) != DataFolderLock::Result::Held) { report lock.message(); exit; }
#pragma once

#include <string>

namespace desktop {

class DataFolderLock {
  public:
    enum class Result {
        Held,   // this process plays on the folder
        InUse,  // another process holds it
        Failed  // the lock file cannot be opened or locked
    };

    static constexpr const char* kFileName = "grazmoor.lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // `dir` must exist.
    Result take(const std::string& dir);
    // What the player is told when take() did not hold the folder: in
    // English and Japanese (for the terminal), or in one of them (for a
    // message box, whose font may have no Japanese).
    std::string message() const { return english_ + "\n" + japanese_ + where_; }
    std::string message(bool japanese) const { return (japanese ? japanese_ : english_) + where_; }

  private:
    int fd_ = -1;
    std::string english_, japanese_, where_;
};

}  // namespace desktop
