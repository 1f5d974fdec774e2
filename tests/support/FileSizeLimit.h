// A full disk without root tricks (root ignores file modes): files of this
// process may grow to a given size, and writes beyond it fail with EFBIG
// instead of raising SIGXFSZ. Only the soft limit moves, so it can be lifted.
//
//   { test::FileSizeLimit full(1); ... every write fails ... }
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace test {

inline void limitFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) { limitFileSize(bytes); }
    ~FileSizeLimit() { limitFileSize(RLIM_INFINITY); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
};

}  // namespace test
