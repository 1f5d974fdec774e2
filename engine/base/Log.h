// Debug log and a non-fatal assertion.
//
// `engine::log` takes printf formats and writes one line (a newline is added).
// By default lines go to stderr; `setLogSink` redirects them, which tests use
// to read what the game logged. ENGINE_ASSERT logs a failed condition with its
// place and goes on: a phone game keeps running rather than crash.
#pragma once

#include <functional>
#include <string>

namespace engine {

using LogSink = std::function<void(const std::string& line)>;

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Replaces the sink; an empty function restores stderr. Returns the old sink.
LogSink setLogSink(LogSink sink);

void assertionFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace engine

#define ENGINE_ASSERT(cond, msg) \
    ((cond) ? (void)0 : ::engine::assertionFailed(#cond, (msg), __FILE__, __LINE__))
