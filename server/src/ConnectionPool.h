// A fixed-size pool of database connections made on first need. A lease
// hands a connection back when it goes out of scope.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "Database.h"

namespace graz::server {

template <typename Connection>
class ConnectionPool {
  public:
    using Factory = std::function<std::unique_ptr<Connection>()>;
    using Deadline = std::chrono::steady_clock::time_point;

    ConnectionPool(int size, Factory factory) : size_(size < 1 ? 1 : size), factory_(factory) {}

    class Lease {
      public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> c)
            : pool_(pool), conn_(std::move(c)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() { pool_.giveBack(std::move(conn_)); }
        Connection& operator*() { return *conn_; }
        Connection* operator->() { return conn_.get(); }
        // A connection in an unknown state is dropped instead of reused.
        void discard() { conn_.reset(); }

      private:
        ConnectionPool& pool_;
        std::unique_ptr<Connection> conn_;
    };

    // Throws SqlUnavailable when none is free by `deadline`, and whatever the
    // factory throws when a new connection fails. `fresh` makes a new one
    // even if idle ones wait (one of them is closed to make room).
    Lease acquire(Deadline deadline, bool fresh = false) {
        std::unique_lock lock(mutex_);
        if (!cv_.wait_until(lock, deadline, [this] { return !idle_.empty() || made_ < size_; }))
            throw SqlUnavailable("no database connection came free in time");
        std::unique_ptr<Connection> old;
        if (!idle_.empty()) {
            old = std::move(idle_.back());
            idle_.pop_back();
            if (!fresh) return Lease(*this, std::move(old));
        } else {
            ++made_;
        }
        lock.unlock();
        old.reset();  // closed outside the lock; its slot goes to the new one
        try {
            return Lease(*this, factory_());
        } catch (...) {
            giveBack(nullptr);
            throw;
        }
    }

    // Closes every idle connection that `broken` says is unusable.
    void dropIdleIf(const std::function<bool(Connection&)>& broken) {
        std::vector<std::unique_ptr<Connection>> dropped;
        {
            std::lock_guard lock(mutex_);
            std::erase_if(idle_, [&](std::unique_ptr<Connection>& c) {
                if (!broken(*c)) return false;
                dropped.push_back(std::move(c));
                --made_;
                return true;
            });
        }
        cv_.notify_all();
    }

  private:
    void giveBack(std::unique_ptr<Connection> c) {
        {
            std::lock_guard lock(mutex_);
            if (c)
                idle_.push_back(std::move(c));
            else
                --made_;
        }
        cv_.notify_one();
    }

    int size_;
    Factory factory_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<std::unique_ptr<Connection>> idle_;
    int made_ = 0;
};

}  // namespace graz::server
