#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Empty stays empty; adding a slash would turn "no directory" into the file system root.
std::string withTrailingSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool isAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

// write() may take only part of the data: if 4 of 10 bytes go out, the next call starts at offset
// 4 with 6 left. An interrupted call is repeated.
bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

// The single empty path makes lookups work in the resource root before any search path is set.
FileUtils::FileUtils() : searchPaths_{""} {}

void FileUtils::setResourceRoot(const std::string& root) {
    root_ = withTrailingSlash(root);
    ++searchGeneration_;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_ = paths.empty() ? std::vector<std::string>{""} : paths;
    ++searchGeneration_;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (isAbsolute(name)) return isFileExist(name) ? name : "";
    for (const std::string& searchPath : searchPaths_) {
        // With root "res/" and search path "HD", the name "a.png" becomes "res/HD/a.png". An
        // absolute search path ignores the root.
        std::string dir = isAbsolute(searchPath) ? withTrailingSlash(searchPath)
                                                 : root_ + withTrailingSlash(searchPath);
        std::string candidate = dir + name;
        if (isFileExist(candidate)) return candidate;
    }
    return "";
}

// The error_code overload turns a file system error into false instead of an exception.
// Directories do not count as files.
bool FileUtils::isFileExist(const std::string& fullPath) const {
    std::error_code ec;
    return !fullPath.empty() && fs::is_regular_file(fullPath, ec);
}

std::optional<std::string> FileUtils::getContents(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) {
        log("FileUtils: file not found: %s", name.c_str());
        return std::nullopt;
    }
    return readFile(path);
}

std::optional<std::string> FileUtils::readFile(const std::string& fullPath) const {
    std::ifstream in(fullPath, std::ios::binary);
    std::ostringstream contents;
    if (in) contents << in.rdbuf();
    if (!in || in.bad()) {
        log("FileUtils: cannot read %s", fullPath.c_str());
        return std::nullopt;
    }
    return contents.str();
}

bool FileUtils::writeContents(const std::string& fullPath, const std::string& data) const {
    // The temporary sits beside the target so the rename stays on one file system.
    std::string temporary = fullPath + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("FileUtils: cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    // The data must be on disk before the rename; otherwise a crash could leave the target's name
    // on an incomplete file.
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    // close() stands first so that the descriptor is closed even when writing failed.
    ok = (::close(fd) == 0) && ok;
    if (ok && std::rename(temporary.c_str(), fullPath.c_str()) == 0) return true;
    log("FileUtils: cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
    ::unlink(temporary.c_str());
    return false;
}

bool FileUtils::setWritablePath(const std::string& dir) {
    std::error_code ec;
    if (dir.empty() || (!fs::create_directories(dir, ec) && !fs::is_directory(dir, ec))) {
        log("FileUtils: cannot create writable directory '%s'", dir.c_str());
        return false;
    }
    // Made absolute once: a relative name would be taken for a resource name
    // and would follow any later change of the working directory.
    const fs::path absolute = fs::absolute(dir, ec).lexically_normal();
    if (ec) {
        log("FileUtils: cannot resolve writable directory '%s'", dir.c_str());
        return false;
    }
    writable_ = withTrailingSlash(absolute.string());
    return true;
}

}  // namespace engine
