#include "FailureLimiter.h"

namespace graz::server {

namespace {
constexpr size_t kPruneAbove = 100000;  // keeps memory bounded under address sweeps
}

FailureLimiter::FailureLimiter(long long maxAttempts, std::chrono::seconds lockTime)
    : maxAttempts_(maxAttempts < 1 ? 1 : maxAttempts), lockTime_(lockTime) {}

bool FailureLimiter::admit(const std::string& key, Clock::time_point now,
                           long long* retryAfterSeconds) {
    std::lock_guard lock(mutex_);
    if (entries_.size() > kPruneAbove) pruneExpired(now);
    Entry& e = entries_[key];
    if (e.attempts > 0 && now >= e.windowEnd) e = Entry{};
    if (e.attempts == 0) e.windowEnd = now + lockTime_;
    if (e.attempts >= maxAttempts_) {
        auto wait = std::chrono::ceil<std::chrono::seconds>(e.windowEnd - now).count();
        *retryAfterSeconds = wait < 1 ? 1 : wait;
        return false;
    }
    ++e.attempts;
    return true;
}

void FailureLimiter::clear(const std::string& key) {
    std::lock_guard lock(mutex_);
    entries_.erase(key);
}

void FailureLimiter::forgive(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (auto it = entries_.find(key); it != entries_.end() && it->second.attempts > 0)
        --it->second.attempts;
}

void FailureLimiter::pruneExpired(Clock::time_point now) {
    std::erase_if(entries_, [now](const auto& kv) { return now >= kv.second.windowEnd; });
}

}  // namespace graz::server
