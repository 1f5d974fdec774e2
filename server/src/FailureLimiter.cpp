/*
 * Decides whether an attempt may go ahead from counters held in the store; the class keeps no
 * counts of its own. admit passes key sets made only of fixed windows to admitInWindows, and
 * judges the others in one countAttempt call whose callback sees each key's counter. clear and
 * forgive adjust a key afterwards, once the caller knows how the attempt went.
 */
#include "FailureLimiter.h"

#include <algorithm>

namespace graz::server {
namespace {

// Bounds the shift in delayAfter, which would overflow 64 bits for a high count, because maxDelay
// is applied only after shifting.
constexpr int kMaxDoublings = 30;

// With a maxDelay of 60, extra attempts 1, 2, 3 and 7 give 1, 2, 4 and 60 seconds; the last would
// be 64.
std::int64_t delayAfter(std::int64_t extraAttempts, std::int64_t maxDelay) {
    if (extraAttempts <= 0) return 0;
    std::int64_t doublings = std::min<std::int64_t>(extraAttempts - 1, kMaxDoublings);
    return std::min<std::int64_t>(std::int64_t{1} << doublings, maxDelay);
}

}  // namespace

FailureLimiter::Verdict FailureLimiter::admit(const Keys& keys, std::int64_t now,
                                              long long* retryAfterSeconds) {
    bool onlyWindows = std::all_of(keys.begin(), keys.end(),
                                   [](const auto& k) { return k.second.maxDelaySeconds == 0; });
    if (onlyWindows) return admitInWindows(keys, now, retryAfterSeconds);
    std::vector<std::string> names;
    // The callback's index i selects the rule from keys, so names must keep the same order.
    for (const auto& [key, rule] : keys) names.push_back(key);
    std::int64_t wait = 0;
    bool admitted = false;
    Result r = store_.countAttempt(
        names, now,
        [&](size_t i, AttemptCounter& c) {
            const LimitRule& rule = keys[i].second;
            if (now >= c.windowEnd) c = AttemptCounter{0, now + rule.windowSeconds, 0};
            if (now < c.nextAt) {
                wait = c.nextAt - now;
                return false;
            }
            // Tested before the count goes up: with freeAttempts 3, counts 0 to 2 pass and 3 waits
            // for the window's end.
            if (rule.maxDelaySeconds == 0 && c.count >= rule.freeAttempts) {
                wait = c.windowEnd - now;
                return false;
            }
            ++c.count;
            if (rule.maxDelaySeconds > 0) {
                c.windowEnd = now + rule.windowSeconds;
                c.nextAt = now + delayAfter(c.count - rule.freeAttempts, rule.maxDelaySeconds);
            }
            return true;
        },
        &admitted);
    if (r != Result::Ok) return Verdict::Failed;
    if (admitted) return Verdict::Admitted;
    *retryAfterSeconds = std::max<std::int64_t>(wait, 1);
    return Verdict::Refused;
}

// Rate limits are hot rows (every request of one address): one statement each.
FailureLimiter::Verdict FailureLimiter::admitInWindows(const Keys& keys, std::int64_t now,
                                                       long long* retryAfterSeconds) {
    for (const auto& [key, rule] : keys) {
        AttemptCounter c;
        if (store_.countInWindow(key, now, rule.windowSeconds, &c) != Result::Ok)
            return Verdict::Failed;
        if (c.count > rule.freeAttempts) {
            *retryAfterSeconds = std::max<std::int64_t>(c.windowEnd - now, 1);
            return Verdict::Refused;
        }
    }
    return Verdict::Admitted;
}

void FailureLimiter::clear(const std::string& key) {
    store_.updateAttempts(key, [](AttemptCounter& c) { c = AttemptCounter{}; });
}

void FailureLimiter::forgive(const std::string& key) {
    store_.updateAttempts(key, [](AttemptCounter& c) {
        // Stops at zero, as a negative count would grant extra attempts.
        if (c.count > 0) --c.count;
    });
}

}  // namespace graz::server
