// Whether the store answers, for GET /readyz. A thread of its own pings the
// store a few times a second, so a readiness check never waits on the
// database or queues behind requests: a store that stops answering (a ping
// that hangs or fails) turns it "not ready" once `deadline` has passed
// since the last answer.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace graz::server {

class ReadinessProbe {
  public:
    using Clock = std::chrono::steady_clock;
    // `ping` is true when the store answered.
    ReadinessProbe(std::function<bool()> ping, Clock::duration period, Clock::duration deadline);
    ~ReadinessProbe();
    ReadinessProbe(const ReadinessProbe&) = delete;
    ReadinessProbe& operator=(const ReadinessProbe&) = delete;

    bool storeAnswers() const;

  private:
    void run();

    std::function<bool()> ping_;
    const Clock::duration period_, deadline_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool answeredOnce_ = false;
    Clock::time_point lastAnswer_;
    std::thread thread_;  // last: starts once the rest is made
};

}  // namespace graz::server
