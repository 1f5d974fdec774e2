// The server's log: one line per event on stderr, with a UTC time stamp.
// Callers never pass tokens, passwords, keys or bodies; text from outside
// goes through escapeForLog so it cannot forge a line.
#pragma once

#include <string>
#include <string_view>

namespace graz::server {

void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One whole line as it is (the newline added), never mixed with another.
void writeLogLine(std::string_view line);

// Control characters, spaces, quotes, backslashes and bytes beyond ASCII as \xNN.
std::string escapeForLog(std::string_view text);

}  // namespace graz::server
