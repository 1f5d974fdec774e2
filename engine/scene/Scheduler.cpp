#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

namespace {
// Accumulated frame times drift below exact sums; this keeps a 5 s timer at
// 300 frames of 1/60 s.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

// One entry of either list; per-frame updates use just node and alive. `repeat` counts firings
// after the first, so 2 means three calls, while `executed` counts them all.
struct Scheduler::Timer {
    Node* node = nullptr;
    std::string key;
    double interval = 0;
    double delay = 0;
    std::function<void(float)> callback;
    unsigned repeat = 0;
    unsigned executed = 0;
    double elapsed = 0;
    bool alive = true;
    // Scheduled during the current frame's tasks or actions.
    bool skipsThisFrame = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Node* node) {
    for (auto& t : updates_)
        if (t->node == node) return;
    auto timer = std::make_shared<Timer>();
    timer->node = node;
    updates_.push_back(std::move(timer));
}

void Scheduler::unscheduleUpdate(Node* node) {
    auto it = std::find_if(updates_.begin(), updates_.end(),
                           [node](const auto& t) { return t->node == node; });
    if (it == updates_.end()) return;
    (*it)->alive = false;
    updates_.erase(it);
}

void Scheduler::schedule(Node* node, const std::string& key, float interval,
                         std::function<void(float)> callback, unsigned repeat, float delay) {
    // A known key keeps its callback, repeat count and elapsed time, and the callback passed in is
    // dropped. A 5 s timer that has run 3 s and is rescheduled at 2 s is therefore due on its next
    // counted tick.
    for (auto& t : timers_) {
        if (t->node == node && t->key == key) {
            t->interval = interval;
            return;
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->node = node;
    timer->key = key;
    timer->interval = interval;
    timer->delay = delay;
    timer->callback = std::move(callback);
    timer->repeat = repeat;
    timer->skipsThisFrame = beforeTick_;
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(Node* node, const std::string& key) {
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [&](const auto& t) { return t->node == node && t->key == key; });
    if (it == timers_.end()) return;
    (*it)->alive = false;
    timers_.erase(it);
}

bool Scheduler::isScheduled(const Node* node, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const auto& t) { return t->node == node && t->key == key; });
}

void Scheduler::unscheduleAll(Node* node) {
    unscheduleUpdate(node);
    // Marks entries dead as well as selecting them, so a tick in progress skips them too.
    auto dead = [node](const std::shared_ptr<Timer>& t) {
        if (t->node != node) return false;
        t->alive = false;
        return true;
    };
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), dead), timers_.end());
}

void Scheduler::performInMainThread(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(tasksMutex_);
    tasks_.push_back(std::move(task));
}

void Scheduler::beginFrame() {
    beforeTick_ = true;
}

void Scheduler::runTasks() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(tasksMutex_);
        // Swapping under the lock and running outside it lets a task post another without
        // deadlock; the new one waits for the next runTasks().
        tasks.swap(tasks_);
    }
    for (auto& task : tasks) task();
}

void Scheduler::tick(float dt) {
    beforeTick_ = false;
    // Callbacks may schedule or unschedule anything: walk snapshots, and keep
    // each node alive while its own callback runs. The outer tick's snapshots
    // keep their storage between frames; a tick from inside a tick takes its own.
    const bool outer = !ticking_;
    ticking_ = true;
    std::vector<std::shared_ptr<Timer>> ownUpdates;
    std::vector<std::shared_ptr<Timer>> ownTimers;
    std::vector<std::shared_ptr<Timer>>& updates = outer ? updatesSnapshot_ : ownUpdates;
    std::vector<std::shared_ptr<Timer>>& timers = outer ? timersSnapshot_ : ownTimers;
    updates = updates_;
    for (auto& t : updates) {
        if (!t->alive || !t->node->isRunning()) continue;
        RefPtr<Node> keep(t->node);
        t->node->update(dt);
    }

    timers = timers_;
    for (auto& t : timers) {
        if (!t->alive) continue;
        if (t->skipsThisFrame) {
            t->skipsThisFrame = false;
            continue;
        }
        if (!t->node->isRunning()) continue;
        t->elapsed += dt;
        double due = (t->executed == 0 && t->delay > 0) ? t->delay : t->interval;
        if (t->elapsed + kTimeTolerance < due) continue;
        // Never less than the interval, even when the tolerance let it fire early.
        float reported = static_cast<float>(std::max(t->elapsed, due));
        t->elapsed -= due;
        if (t->elapsed < 0 || t->elapsed + kTimeTolerance >= t->interval) t->elapsed = 0;
        ++t->executed;
        bool last = t->repeat != Node::kRepeatForever && t->executed > t->repeat;
        RefPtr<Node> keep(t->node);
        // The snapshot holds the timer, so its callback outlives an unschedule from inside.
        t->callback(reported);
        if (last && t->alive) unschedule(t->node, t->key);
    }
    // Dropped timers go now, not with the next frame's snapshot.
    updates.clear();
    timers.clear();
    if (outer) ticking_ = false;
}

void Scheduler::clear() {
    // Stops the rest of a running tick when clear() is called from a callback.
    for (auto& t : updates_) t->alive = false;
    for (auto& t : timers_) t->alive = false;
    updates_.clear();
    timers_.clear();
    beforeTick_ = false;
    std::lock_guard<std::mutex> lock(tasksMutex_);
    tasks_.clear();
}

}  // namespace engine
