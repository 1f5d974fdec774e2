// Where nodes end up on screen, for layout tests: boxes in world points.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {
class Node;
class LabelBMFont;
}  // namespace engine

namespace test {

// The node's content box (0, 0, width, height) in world points.
engine::Rect worldBox(const engine::Node* node);
// The box of the glyphs a label draws, in world points.
engine::Rect inkBox(const engine::LabelBMFont* label);
// Whether `inner` lies inside `outer`, allowing `slack` points on each side.
bool inside(const engine::Rect& inner, const engine::Rect& outer, float slack = 0.5f);
std::string describe(const engine::Rect& r);
// Every visible label below `root` whose ink leaves `box` ("text" at (x, y ...)).
std::vector<std::string> labelsOutside(const engine::Node* root, const engine::Rect& box);

}  // namespace test
