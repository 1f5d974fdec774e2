#include "FailureLimiter.h"

#include <algorithm>

namespace graz::server {
namespace {

constexpr int kMaxDoublings = 30;
// How long a reserved slot waits for its holder at least, after it opens.
constexpr std::int64_t kHoldSeconds = 30;

// Tells callers apart in a hold (FNV-1a of their fixed-window keys, never 0).
std::int64_t callerMark(const std::string& keys) {
    std::uint64_t h = 14695981039346656037ULL;
    for (unsigned char ch : keys) h = (h ^ ch) * 1099511628211ULL;
    return static_cast<std::int64_t>((h >> 2) | 1);
}

// With a maxDelay of 60, extra attempts 1, 2, 3 and 7 give 1, 2, 4 and 60 seconds; the last would
// be 64.
std::int64_t delayAfter(std::int64_t extraAttempts, std::int64_t maxDelay) {
    if (extraAttempts <= 0) return 0;
    std::int64_t doublings = std::min<std::int64_t>(extraAttempts - 1, kMaxDoublings);
    return std::min<std::int64_t>(std::int64_t{1} << doublings, maxDelay);
}

FailureLimiter::Verdict failure(Result r) {
    return r == Result::Unavailable ? FailureLimiter::Verdict::Unavailable
                                    : FailureLimiter::Verdict::Failed;
}

}  // namespace

FailureLimiter::Verdict FailureLimiter::admit(const Keys& keys, std::int64_t now,
                                              long long* retryAfterSeconds) {
    bool onlyWindows = std::all_of(keys.begin(), keys.end(),
                                   [](const auto& k) { return k.second.maxDelaySeconds == 0; });
    if (onlyWindows) return admitInWindows(keys, now, retryAfterSeconds);
    // The keys' counters, then the hold of each key with a growing delay.
    std::vector<std::string> names;
    for (const auto& [key, rule] : keys) names.push_back(key);
    for (const auto& [key, rule] : keys)
        if (rule.maxDelaySeconds > 0) names.push_back(key + kHoldSuffix);
    std::int64_t wait = 0;
    bool admitted = false;
    Result r = store_.countAttempt(
        names, now,
        [&](std::vector<AttemptCounter>& counters) { return decide(keys, counters, now, &wait); },
        &admitted);
    if (r != Result::Ok) return failure(r);
    if (admitted) return Verdict::Admitted;
    *retryAfterSeconds = std::max<std::int64_t>(wait, 1);
    return Verdict::Refused;
}

// A key with a growing delay admits one attempt per slot. Its hold reserves
// the next slot for the first caller refused during a delay whose fixed-window
// keys (its address) show no failures: when the slot opens, only that caller
// may take it for a while, so a client polling for slots cannot keep the
// owner out for more than one. Refused attempts still count against the
// caller's fixed-window keys, the holder's excepted, so polling is not free.
bool FailureLimiter::decide(const Keys& keys, std::vector<AttemptCounter>& c, std::int64_t now,
                            std::int64_t* wait) {
    const size_t n = keys.size();
    bool clean = true;
    std::string windowKeys;
    for (size_t i = 0; i < n; ++i) {
        const LimitRule& rule = keys[i].second;
        if (now >= c[i].windowEnd) c[i] = AttemptCounter{0, now + rule.windowSeconds, 0};
        if (rule.maxDelaySeconds == 0) {
            clean = clean && c[i].count == 0;
            windowKeys += keys[i].first + '\n';
        }
    }
    const std::int64_t caller = windowKeys.empty() ? 0 : callerMark(windowKeys);
    bool holder = false;
    *wait = 0;
    for (size_t i = 0, h = n; i < n; ++i) {
        const LimitRule& rule = keys[i].second;
        if (rule.maxDelaySeconds == 0) {
            if (c[i].count >= rule.freeAttempts) *wait = std::max(*wait, c[i].windowEnd - now);
            continue;
        }
        AttemptCounter& hold = c[h++];
        const bool held = hold.count != 0 && now < hold.windowEnd;
        const bool mine = held && hold.count == caller;
        holder = holder || mine;
        if (now < c[i].nextAt) {
            *wait = std::max(*wait, c[i].nextAt - now);
            if (!held && clean && caller != 0) {
                const std::int64_t slot =
                    delayAfter(c[i].count - rule.freeAttempts, rule.maxDelaySeconds);
                hold = {caller, c[i].nextAt + std::max(slot, kHoldSeconds), 0};
                holder = true;
            }
        } else if (held && !mine) {
            *wait = std::max(*wait, hold.windowEnd - now);
        }
    }
    if (*wait > 0) {
        if (!holder)
            for (size_t i = 0; i < n; ++i)
                if (keys[i].second.maxDelaySeconds == 0) ++c[i].count;
        return false;
    }
    for (size_t i = 0, h = n; i < n; ++i) {
        const LimitRule& rule = keys[i].second;
        ++c[i].count;
        if (rule.maxDelaySeconds == 0) continue;
        c[i].windowEnd = now + rule.windowSeconds;
        c[i].nextAt = now + delayAfter(c[i].count - rule.freeAttempts, rule.maxDelaySeconds);
        AttemptCounter& hold = c[h++];
        if (hold.count == caller) hold = AttemptCounter{};
    }
    return true;
}

// Rate limits are hot rows (every request of one address): one statement each.
FailureLimiter::Verdict FailureLimiter::admitInWindows(const Keys& keys, std::int64_t now,
                                                       long long* retryAfterSeconds) {
    for (const auto& [key, rule] : keys) {
        AttemptCounter c;
        if (Result r = store_.countInWindow(key, now, rule.windowSeconds, &c); r != Result::Ok)
            return failure(r);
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
