// Cuts the socket of a database call that outlives its deadline. A server
// that stopped answering (stopped, or its host gone) never ends a blocking
// read by itself, and its own statement_timeout cannot fire either; a socket
// shut down here makes the client library fail the call at once. The watch
// keeps its own duplicate of the descriptor, so the socket it cuts is the
// watched one even if the library closed and reopened its own meanwhile.
#pragma once

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

namespace graz::server {

class SocketWatchdog {
  public:
    using Clock = std::chrono::steady_clock;

    SocketWatchdog() : thread_([this] { run(); }) {}
    ~SocketWatchdog() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    SocketWatchdog(const SocketWatchdog&) = delete;
    SocketWatchdog& operator=(const SocketWatchdog&) = delete;

    std::uint64_t arm(int socket, Clock::time_point deadline) {
        int own = socket < 0 ? -1 : ::dup(socket);
        std::uint64_t id;
        {
            std::lock_guard lock(mutex_);
            id = nextId_++;
            watches_[id] = {own, deadline, own < 0};
        }
        cv_.notify_all();
        return id;
    }
    // True when the deadline passed and the socket was cut.
    bool disarm(std::uint64_t id) {
        std::lock_guard lock(mutex_);
        auto it = watches_.find(id);
        if (it == watches_.end()) return false;
        bool fired = it->second.fired && it->second.socket >= 0;
        if (it->second.socket >= 0) ::close(it->second.socket);
        watches_.erase(it);
        return fired;
    }

  private:
    struct Watch {
        int socket;  // our duplicate; -1 when none could be made (not watched)
        Clock::time_point deadline;
        bool fired;
    };

    void run() {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            auto next = Clock::time_point::max();
            const auto now = Clock::now();
            for (auto& [id, w] : watches_) {
                if (w.fired) continue;
                if (w.deadline <= now) {
                    ::shutdown(w.socket, SHUT_RDWR);
                    w.fired = true;
                } else if (w.deadline < next) {
                    next = w.deadline;
                }
            }
            if (next == Clock::time_point::max())
                cv_.wait(lock);
            else
                cv_.wait_until(lock, next);
        }
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    std::map<std::uint64_t, Watch> watches_;
    std::uint64_t nextId_ = 0;
    bool stop_ = false;
    std::thread thread_;  // last: starts once the rest is ready
};

}  // namespace graz::server
