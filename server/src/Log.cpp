#include "Log.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>

namespace graz::server {

void logLine(const char* format, ...) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);

    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string line(stamp);
    if (length > 0) {
        line.push_back(' ');
        size_t at = line.size();
        line.resize(at + static_cast<size_t>(length) + 1);
        std::vsnprintf(line.data() + at, static_cast<size_t>(length) + 1, format, again);
        line.pop_back();  // vsnprintf's terminator
    }
    va_end(again);
    writeLogLine(line);
}

// One write(2) a line, without a lock of ours: the kernel keeps a single
// write to a file or pipe whole, and I/O threads never queue behind each
// other's log lines (a lock held across the write made every answer wait).
void writeLogLine(std::string_view line) {
    std::string whole(line);
    whole.push_back('\n');
    size_t written = 0;
    while (written < whole.size()) {
        ssize_t n = ::write(STDERR_FILENO, whole.data() + written, whole.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // nowhere to log to
        written += static_cast<size_t>(n);
    }
}

std::string escapeForLog(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so that bytes from 0x80 up give valid indexes into kHex: 0xe3 becomes \xe3, a
    // space \x20.
    for (unsigned char c : text) {
        if (c > ' ' && c < 0x7f && c != '"' && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            out += "\\x";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

}  // namespace graz::server
