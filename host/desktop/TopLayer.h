// Where the desktop host's overlays go: inside the running scene's top layer
// (its last child), so whoever asks for that layer still finds the screen and
// not the overlay.
#pragma once

namespace engine {
class Node;
}

namespace host {

// The running scene's top layer; the scene itself when it has no child;
// null (logged with `what`) when no scene runs.
engine::Node* topLayer(const char* what);

}  // namespace host
