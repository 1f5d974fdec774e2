// Owns running actions and steps them once per frame.
//
// The manager retains each node that has actions and each action until it is
// done or stopped. Nodes not in the running scene keep their actions paused.
// Actions and nodes dropped while the manager is stepping are released only
// after the step, so a call that removes another node's actions (or the node
// itself) is safe.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;
class Ref;

class ActionManager {
  public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target` at once.
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActions(const Node* target) const;

    void tick(float dt);
    void clear();

  private:
    void dropAction(Node* target, std::size_t index);
    void dropTargetIfEmpty(Node* target);
    void releaseLater(Ref* object);

    // Nodes in the order they first got an action; actions per node in the
    // order they were run.
    std::vector<Node*> order_;
    std::unordered_map<const Node*, std::vector<Action*>> actions_;
    bool ticking_ = false;
    std::vector<Ref*> deferred_;
    // Kept between frames for their storage.
    std::vector<Node*> nodesSnapshot_;
    std::vector<Action*> actionsSnapshot_;
    std::vector<Ref*> releasing_;
};

}  // namespace engine
