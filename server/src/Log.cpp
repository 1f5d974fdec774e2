/*
 * Formats each event into a local buffer and writes it to stderr under one process-wide mutex, so
 * lines from different threads do not mix.
 */
#include "Log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace graz::server {

void logLine(const char* format, ...) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);

    // Longer messages are cut to 1023 characters.
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);

    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::fprintf(stderr, "%s %s\n", stamp, text);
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
