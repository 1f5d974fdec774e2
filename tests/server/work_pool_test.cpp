// The worker pool's queue: keys take turns and share the queue.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "WorkPool.h"

namespace graz::server {
namespace {

TEST(WorkPoolTest, KeysTakeTurnsAndNoneFillsTheQueue) {
    std::mutex m;
    std::condition_variable cv;
    bool started = false, go = false;
    std::vector<std::string> ran;
    WorkPool pool(1, 10, 3);
    // The only thread waits until every job below is queued.
    ASSERT_TRUE(pool.submit([&] {
        std::unique_lock lock(m);
        started = true;
        cv.notify_all();
        cv.wait(lock, [&] { return go; });
    }));
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return started; });
    }
    auto job = [&](const std::string& name) {
        return [&, name] {
            std::lock_guard lock(m);
            ran.push_back(name);
            cv.notify_all();
        };
    };
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(pool.submit(job("a" + std::to_string(i)), "10.0.0.1"));
    EXPECT_FALSE(pool.submit(job("a4"), "10.0.0.1")) << "a key's share is full";
    EXPECT_TRUE(pool.submit(job("b1"), "192.0.2.1"));
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(pool.submit(job("n" + std::to_string(i))));
    EXPECT_TRUE(pool.submit(job("n6"))) << "jobs without a key have no share";
    EXPECT_FALSE(pool.submit(job("n7"))) << "the queue is full";
    {
        std::unique_lock lock(m);
        go = true;
        cv.notify_all();
        cv.wait(lock, [&] { return ran.size() == 10; });
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"a1", "b1", "n1", "a2", "n2", "a3", "n3", "n4", "n5",
                                             "n6"}));
}

}  // namespace
}  // namespace graz::server
