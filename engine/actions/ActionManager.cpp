#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    clear();
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    // The node is retained once, when its entry appears, to match the single release in
    // dropTargetIfEmpty().
    auto [it, isNew] = actions_.try_emplace(target);
    if (isNew) {
        target->retain();
        order_.push_back(target);
    }
    action->retain();
    it->second.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::releaseLater(Ref* object) {
    if (ticking_) {
        deferred_.push_back(object);
    } else {
        object->release();
    }
}

// The caller must already have found the target and index, since operator[] would add an empty
// entry for an unknown node.
void ActionManager::dropAction(Node* target, std::size_t index) {
    auto& list = actions_[target];
    Action* action = list[index];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    action->stop();
    releaseLater(action);
    dropTargetIfEmpty(target);
}

void ActionManager::dropTargetIfEmpty(Node* target) {
    auto it = actions_.find(target);
    if (it == actions_.end() || !it->second.empty()) return;
    actions_.erase(it);
    order_.erase(std::find(order_.begin(), order_.end(), target));
    // Comes last because it may destroy the node; the map and order_ no longer hold it by then.
    releaseLater(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // A stopped action has a null target, which is never a key because addAction() refuses it. A
    // child inside a Sequence has a target but is not in the node's list, so it is left alone.
    Node* target = action->getTarget();
    auto it = actions_.find(target);
    if (it == actions_.end()) return;
    auto pos = std::find(it->second.begin(), it->second.end(), action);
    if (pos != it->second.end())
        dropAction(target, static_cast<std::size_t>(pos - it->second.begin()));
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = actions_.find(target);
    if (it == actions_.end()) return;
    auto& list = it->second;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->getTag() == tag) {
            dropAction(target, i);
            // Only the first match goes. The loop must end here, as dropAction() may have erased
            // the entry that list refers to.
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = actions_.find(target);
    if (it == actions_.end()) return;
    std::vector<Action*> list;
    // Emptying the entry first lets dropTargetIfEmpty() erase it, while the entry's retain keeps
    // the node alive through the loop.
    list.swap(it->second);
    for (Action* action : list) {
        action->stop();
        releaseLater(action);
    }
    dropTargetIfEmpty(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = actions_.find(target);
    if (it == actions_.end()) return nullptr;
    for (Action* action : it->second)
        if (action->getTag() == tag) return action;
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActions(const Node* target) const {
    auto it = actions_.find(target);
    return it == actions_.end() ? 0 : it->second.size();
}

void ActionManager::tick(float dt) {
    bool outer = !ticking_;
    ticking_ = true;
    // The outer step walks snapshots kept here, so a frame allocates nothing;
    // a step from inside a step takes its own.
    std::vector<Node*> ownNodes;
    std::vector<Action*> ownList;
    std::vector<Node*>& nodes = outer ? nodesSnapshot_ : ownNodes;
    std::vector<Action*>& list = outer ? actionsSnapshot_ : ownList;
    nodes = order_;
    for (Node* node : nodes) {
        auto it = actions_.find(node);
        if (it == actions_.end() || !node->isRunning()) continue;
        list = it->second;
        for (Action* action : list) {
            auto current = actions_.find(node);
            if (current == actions_.end()) break;
            auto& live = current->second;
            if (std::find(live.begin(), live.end(), action) == live.end()) continue;
            double left = action->advance(dt);
            if (left < 0 && !action->isDone()) continue;
            auto after = actions_.find(node);
            if (after == actions_.end()) continue;
            auto pos = std::find(after->second.begin(), after->second.end(), action);
            if (pos != after->second.end())
                dropAction(node, static_cast<std::size_t>(pos - after->second.begin()));
        }
    }
    if (!outer) return;
    nodes.clear();
    list.clear();
    ticking_ = false;
    releasing_.swap(deferred_);
    for (Ref* object : releasing_) object->release();
    releasing_.clear();
}

void ActionManager::clear() {
    // A copy, because the removals erase nodes from order_.
    auto nodes = order_;
    for (Node* node : nodes) removeAllActionsFromTarget(node);
}

}  // namespace engine
