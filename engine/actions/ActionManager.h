// Owns running actions and steps them once per frame.
//
// The manager retains each node that has actions and each action until it is
// done or stopped. Nodes not in the running scene keep their actions paused.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActions(const Node* target) const;

    void tick(float dt);
    void clear();

private:
    // In insertion order per node; nodes in the order they first got one.
    std::vector<Node*> order_;
    std::map<const Node*, std::vector<Action*>> actions_;
};

}  // namespace engine
