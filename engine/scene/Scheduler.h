// Per-frame updates, interval timers and main-thread tasks.
//
// Each frame the director runs, in this order: runTasks() (tasks posted with
// performInMainThread from any thread since the last frame, in posting
// order), the action manager, then tick(dt): update(dt) of every node that
// called scheduleUpdate, then the interval timers, each in the order they
// were scheduled.
// Timers fire at most once per frame and keep their overshoot (a 5 s timer
// ticked in 1/60 s frames fires every 300 frames, not every 301); a frame
// longer than the interval fires once and drops the rest. A timer scheduled
// during a frame before tick() (from a task or an action) starts counting
// with the next frame, since the current frame's time had passed before it
// existed: its first firing comes one full interval after it was scheduled.
// Only nodes in the running scene are ticked; a node's timers are dropped
// when it is cleaned up or destroyed.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
  public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void scheduleUpdate(Node* node);
    void unscheduleUpdate(Node* node);
    // See Node::schedule.
    void schedule(Node* node, const std::string& key, float interval,
                  std::function<void(float)> callback, unsigned repeat, float delay);
    void unschedule(Node* node, const std::string& key);
    bool isScheduled(const Node* node, const std::string& key) const;
    void unscheduleAll(Node* node);

    // Thread-safe: runs `task` on the main thread at the start of the next tick.
    void performInMainThread(std::function<void()> task);

    // Starts a frame; the director calls it before runTasks().
    void beginFrame();
    void runTasks();
    void tick(float dt);
    // Drops every timer, update and pending task.
    void clear();

  private:
    struct Timer;
    std::vector<std::shared_ptr<Timer>> updates_;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::mutex tasksMutex_;
    std::vector<std::function<void()>> tasks_;
    bool beforeTick_ = false;
    bool ticking_ = false;
    // Kept between frames for their storage.
    std::vector<std::shared_ptr<Timer>> updatesSnapshot_;
    std::vector<std::shared_ptr<Timer>> timersSnapshot_;
};

}  // namespace engine
