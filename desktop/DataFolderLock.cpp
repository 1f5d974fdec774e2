#include "DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace desktop {

namespace {

std::string lockPath(const std::string& dir) {
    return dir + (!dir.empty() && dir.back() == '/' ? "" : "/") + DataFolderLock::kFileName;
}

int openLockFile(const std::string& path, bool& writable) {
    const int flags = O_CLOEXEC | O_NOFOLLOW;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | flags, 0644);
    writable = fd >= 0;
    // flock needs no write access: a read-only lock file locks as well.
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = ::open(path.c_str(), O_RDONLY | flags);
    return fd;
}

int lockNow(int fd) {
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

void writeHolder(int fd) {
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
}

}  // namespace

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

DataFolderLock::Result DataFolderLock::take(const std::string& dir) {
    const std::string path = lockPath(dir);
    bool writable = false;
    int fd = openLockFile(path, writable);
    const int error = fd < 0 ? errno : lockNow(fd);
    if (error == 0) {
        fd_ = fd;
        if (writable) writeHolder(fd_);
        return Result::Held;
    }
    if (fd >= 0) ::close(fd);
    if (error == EWOULDBLOCK) {
        english_ = "Grazmoor is already running with this data folder.";
        japanese_ = "このデータフォルダで Grazmoor がすでに起動しています。";
        where_ = "\n" + dir;
        return Result::InUse;
    }
    english_ =
        "The data folder cannot be locked for this game: " + path + ": " + std::strerror(error);
    japanese_ = "データフォルダをロックできません: " + path;
    where_.clear();
    return Result::Failed;
}

}  // namespace desktop
