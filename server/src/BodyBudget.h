// The bytes of request bodies held across all connections, bounded by
// `max_buffered_body_bytes`: a body grows only with bytes that arrived, and
// one that would pass the bound is refused (503) instead of taking memory
// from every other client. A Lease gives its bytes back when it goes.
#pragma once

#include <atomic>
#include <cstddef>

namespace graz::server {

class BodyBudget {
  public:
    explicit BodyBudget(size_t limit) : limit_(limit) {}

    class Lease {
      public:
        Lease() = default;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease(Lease&& o) noexcept : budget_(o.budget_), bytes_(o.bytes_) { o.bytes_ = 0; }
        Lease& operator=(Lease&& o) noexcept {
            if (this != &o) {
                release();
                budget_ = o.budget_;
                bytes_ = o.bytes_;
                o.bytes_ = 0;
            }
            return *this;
        }
        ~Lease() { release(); }

        // False (and nothing taken) when the budget cannot spare `n` more bytes.
        bool grow(BodyBudget& budget, size_t n) {
            if (!budget.take(n)) return false;
            budget_ = &budget;
            bytes_ += n;
            return true;
        }

      private:
        void release() {
            if (budget_ && bytes_) budget_->used_ -= bytes_;
            bytes_ = 0;
        }
        BodyBudget* budget_ = nullptr;
        size_t bytes_ = 0;
    };

    size_t used() const { return used_.load(); }

  private:
    bool take(size_t n) {
        size_t now = used_.load();
        do {
            if (n > limit_ - now) return false;
        } while (!used_.compare_exchange_weak(now, now + n));
        return true;
    }

    const size_t limit_;
    std::atomic<size_t> used_{0};
};

}  // namespace graz::server
