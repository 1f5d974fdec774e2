// The wooden frame around a scrolled list's window: rows cut at the window's
// edges are seen to scroll on under it rather than end in mid-row.
#pragma once

#include "engine/base/Types.h"

namespace engine {
class Node;
}

// Adds to `parent` (z `z`, tag `tag`, replacing an earlier frame of that tag)
// four bars just outside `window`, a rectangle of the parent's space that is
// as wide as the rows.
void addListFrame(engine::Node* parent, const engine::Rect& window, int z, int tag);
