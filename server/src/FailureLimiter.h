// Counts attempts per key (a user id, a client address) and locks a key out
// for a while once it has used its attempts. An attempt is counted when it
// starts, so parallel guesses cannot slip past the limit; a success then
// clears the key or takes its attempt back. Thread-safe.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace graz::server {

class FailureLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    FailureLimiter(long long maxAttempts, std::chrono::seconds lockTime);

    // Admits one attempt, or returns false with the seconds to wait (>= 1).
    bool admit(const std::string& key, Clock::time_point now, long long* retryAfterSeconds);
    void clear(const std::string& key);
    // Takes back one admitted attempt that turned out not to be a failure.
    void forgive(const std::string& key);

  private:
    struct Entry {
        long long attempts = 0;
        Clock::time_point windowEnd;
    };
    void pruneExpired(Clock::time_point now);

    long long maxAttempts_;
    std::chrono::seconds lockTime_;
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace graz::server
