#include "AccessLog.h"

#include <cstdio>
#include <ctime>

#include "Log.h"

namespace graz::server {
namespace {

constexpr size_t kPathBytes = 256;
constexpr size_t kFieldBytes = 64;

// escapeForLog leaves printable ASCII but quotes and backslashes, and writes
// those as \xNN; only its backslashes need JSON's escape.
void appendString(std::string& out, std::string_view key, const std::string& escaped) {
    out.append(",\"").append(key).append("\":\"");
    for (char c : escaped) {
        if (c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
}

// The date and time to the second are formatted once a second on each
// thread: every answer writes a line.
std::string utcNow() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    thread_local std::time_t formatted = -1;
    thread_local char seconds[32];
    if (ts.tv_sec != formatted) {
        std::tm tm{};
        gmtime_r(&ts.tv_sec, &tm);
        std::strftime(seconds, sizeof seconds, "%Y-%m-%dT%H:%M:%S", &tm);
        formatted = ts.tv_sec;
    }
    const auto millis = static_cast<int>(ts.tv_nsec / 1000000);
    std::string stamp(seconds);
    stamp += '.';
    stamp += static_cast<char>('0' + millis / 100);
    stamp += static_cast<char>('0' + millis / 10 % 10);
    stamp += static_cast<char>('0' + millis % 10);
    stamp += 'Z';
    return stamp;
}

}  // namespace

std::string shortenedForLog(std::string_view text, size_t maxBytes) {
    // escapeForLog writes a byte as itself or as the four bytes of \xNN.
    size_t kept = 0, width = 0;
    for (; kept < text.size(); ++kept) {
        auto c = static_cast<unsigned char>(text[kept]);
        size_t one = c > ' ' && c < 0x7f && c != '"' && c != '\\' ? 1 : 4;
        if (width + one > maxBytes) break;
        width += one;
    }
    std::string out = escapeForLog(text.substr(0, kept));
    if (kept < text.size())
        out.append("\u2026(+").append(std::to_string(text.size() - kept)).append(" bytes)");
    return out;
}

std::string accessLogLine(const AccessRecord& r, std::string_view time) {
    std::string out = "{\"time\":\"";
    out.append(time).append("\"");
    appendString(out, "request_id", shortenedForLog(r.requestId, kFieldBytes));
    appendString(out, "method", shortenedForLog(r.method, kFieldBytes));
    appendString(out, "path", shortenedForLog(r.path, kPathBytes));
    out.append(",\"status\":").append(std::to_string(r.status));
    out.append(",\"bytes\":").append(std::to_string(r.bytes));
    appendString(out, "client", shortenedForLog(r.client, kFieldBytes));
    appendString(out, "user", shortenedForLog(r.userId, kFieldBytes));
    if (r.milliseconds >= 0) {
        char ms[32];
        std::snprintf(ms, sizeof ms, "%.3f", r.milliseconds);
        out.append(",\"ms\":").append(ms);
    }
    if (!r.note.empty()) appendString(out, "note", std::string(r.note));  // our own words
    out.push_back('}');
    return out;
}

void logAccess(const AccessRecord& record) {
    writeLogLine(accessLogLine(record, utcNow()));
}

}  // namespace graz::server
