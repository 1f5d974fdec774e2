// A fixed set of threads running queued jobs. The queue is bounded, so a
// flood is refused at once instead of piling up. Jobs may carry a key (a
// client address): jobs of one key run in the order they came, keys take
// turns, and one key may hold only so many waiting jobs, so a client with a
// full queue of its own delays another one's job by at most one of its jobs.
// Jobs without a key share one turn, in order.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace graz::server {

class WorkPool {
  public:
    // maxQueuedPerKey 0: a key may fill the whole queue.
    WorkPool(size_t threads, size_t maxQueued, size_t maxQueuedPerKey = 0)
        : maxQueued_(maxQueued), maxQueuedPerKey_(maxQueuedPerKey) {
        for (size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
    }
    ~WorkPool() { stop(); }
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    // False when the queue (or the key's share of it) is full or the pool is
    // stopping.
    bool submit(std::function<void()> job, const std::string& key = {}) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_ || queued_ >= maxQueued_) return false;
            auto& jobs = byKey_[key];
            if (maxQueuedPerKey_ > 0 && !key.empty() && jobs.size() >= maxQueuedPerKey_)
                return false;
            if (jobs.empty()) turns_.push_back(key);
            jobs.push_back(std::move(job));
            ++queued_;
        }
        cv_.notify_one();
        return true;
    }

    // Drops the jobs not yet started and waits for the running ones.
    void stop() {
        std::map<std::string, std::deque<std::function<void()>>> dropped;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            dropped.swap(byKey_);
            turns_.clear();
            queued_ = 0;
        }
        cv_.notify_all();
        for (auto& t : threads_)
            if (t.joinable()) t.join();
    }

  private:
    void work() {
        while (true) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                cv_.wait(lock, [this] { return stopping_ || queued_ > 0; });
                if (stopping_) return;
                std::string key = std::move(turns_.front());
                turns_.pop_front();
                auto it = byKey_.find(key);
                job = std::move(it->second.front());
                it->second.pop_front();
                --queued_;
                if (it->second.empty())
                    byKey_.erase(it);
                else
                    turns_.push_back(std::move(key));
            }
            job();
        }
    }

    const size_t maxQueued_, maxQueuedPerKey_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::map<std::string, std::deque<std::function<void()>>> byKey_;  // never an empty deque
    std::deque<std::string> turns_;  // each key with waiting jobs, once
    size_t queued_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace graz::server
