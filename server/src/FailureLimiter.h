// Attempt limits per key (a user id, a client address, an account), counted
// in the store so that every server process on one database shares them. An
// attempt is counted when it starts, so parallel attempts cannot slip past a
// limit; a success may then clear the key or take its attempt back.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Store.h"

namespace graz::server {

struct LimitRule {
    std::int64_t freeAttempts = 1;  // admitted in a window without waiting
    std::int64_t windowSeconds = 1;
    // 0: once the free attempts are used the key waits for its window to end.
    // Otherwise every further attempt waits 1, 2, 4, ... seconds, at most this
    // long, and the window restarts with each attempt: guesses slow down
    // without ever shutting the key out for longer than this.
    std::int64_t maxDelaySeconds = 0;
};

class FailureLimiter {
  public:
    enum class Verdict { Admitted, Refused, Failed, Unavailable };

    explicit FailureLimiter(Store& store) : store_(store) {}

    using Keys = std::vector<std::pair<std::string, LimitRule>>;

    // One attempt under every key's rule. With a growing delay among the
    // rules it is counted under every key when all admit it; a refused one
    // counts under the fixed-window keys (the caller's address), so polling
    // for a slot uses the caller's allowance up. A caller whose fixed-window
    // keys show no failures, refused during a delay, holds the next slot:
    // it waits at most one slot whoever else polls. Fixed windows alone count
    // it up to the first key that refuses. Refused sets the seconds to wait
    // (>= 1); Failed is a store failure, Unavailable a store that did not
    // answer in time.
    Verdict admit(const Keys& keys, std::int64_t now, long long* retryAfterSeconds);
    void clear(const std::string& key);
    // Takes back one admitted attempt that turned out not to be a failure.
    void forgive(const std::string& key);

  private:
    static constexpr const char* kHoldSuffix = ":hold";
    // The rules over the counters of countAttempt: the keys', then the holds.
    static bool decide(const Keys& keys, std::vector<AttemptCounter>& counters, std::int64_t now,
                       std::int64_t* wait);
    Verdict admitInWindows(const Keys& keys, std::int64_t now, long long* retryAfterSeconds);

    Store& store_;
};

}  // namespace graz::server
