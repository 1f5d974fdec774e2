#include "ReadinessProbe.h"

namespace graz::server {

ReadinessProbe::ReadinessProbe(std::function<bool()> ping, Clock::duration period,
                               Clock::duration deadline)
    : ping_(std::move(ping)), period_(period), deadline_(deadline), thread_([this] { run(); }) {}

ReadinessProbe::~ReadinessProbe() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

bool ReadinessProbe::storeAnswers() const {
    std::lock_guard lock(mutex_);
    return answeredOnce_ && Clock::now() - lastAnswer_ <= deadline_;
}

void ReadinessProbe::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        lock.unlock();
        bool answered = ping_();
        auto now = Clock::now();
        lock.lock();
        if (answered) {
            answeredOnce_ = true;
            lastAnswer_ = now;
        }
        wake_.wait_for(lock, period_, [this] { return stopping_; });
    }
}

}  // namespace graz::server
