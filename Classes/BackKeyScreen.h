// The device back key closes what is on top, as its close button does.
//
// Panels, screens and the input layer name their close (or back) button;
// closeTopmost() finds the topmost one that is shown (an alert counts, and
// answers with CANCEL, or OK when it has only that) and presses its button
// when a tap could press it now. The main scene does what it always did
// only when nothing is open. Our change to the back key.
#pragma once

#include <initializer_list>

namespace engine {
class MenuItem;
class Node;
}  // namespace engine

class BackKeyScreen {
  public:
    virtual ~BackKeyScreen() = default;
    // The button that closes the screen; null when it has none now.
    virtual engine::MenuItem* backKeyItem() const = 0;

    // The item found by following `tags` from `from`, or null.
    static engine::MenuItem* itemAt(const engine::Node* from, std::initializer_list<int> tags);
    // The last item of the menu found by following `tags` from `from`, or null.
    static engine::MenuItem* lastItemOf(const engine::Node* from, std::initializer_list<int> tags);
};

namespace back_key {

// Answers the back key with the topmost shown screen or alert under `root`.
// False when none is shown (a button that is off at the moment still counts
// as shown: the key then does nothing).
bool closeTopmost(engine::Node* root);

}  // namespace back_key
