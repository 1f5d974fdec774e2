// A fixed-size pool of database connections made on first need. A lease
// hands a connection back when it goes out of scope.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace graz::server {

template <typename Connection>
class ConnectionPool {
  public:
    using Factory = std::function<std::unique_ptr<Connection>()>;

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

    // Throws whatever the factory throws when a new connection fails.
    Lease acquire() {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [this] { return !idle_.empty() || made_ < size_; });
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(c));
        }
        ++made_;
        lock.unlock();
        try {
            return Lease(*this, factory_());
        } catch (...) {
            giveBack(nullptr);
            throw;
        }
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
