// Lets at most N callers in at once, in the order they arrived; a caller that
// waits too long gives up its place. (std::counting_semaphore has no order, so
// under load some waiters starved for seconds.)
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

namespace graz::server {

class FairGate {
  public:
    explicit FairGate(long long slots) : free_(slots < 1 ? 1 : slots) {}

    bool enter(std::chrono::milliseconds wait) {
        std::unique_lock lock(mutex_);
        std::uint64_t me = nextTicket_++;
        queue_.push_back(me);
        bool admitted = cv_.wait_for(lock, wait, [&] { return free_ > 0 && queue_.front() == me; });
        if (admitted) {
            --free_;
            queue_.pop_front();
        } else {
            std::erase(queue_, me);
        }
        cv_.notify_all();  // the next in line may go, or may now be first
        return admitted;
    }

    void leave() {
        {
            std::lock_guard lock(mutex_);
            ++free_;
        }
        cv_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    long long free_;
    std::uint64_t nextTicket_ = 0;
    std::deque<std::uint64_t> queue_;
};

}  // namespace graz::server
