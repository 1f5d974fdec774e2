// Render-to-texture: pictures of a node or of the running scene.
//
// Each capture draws into its own offscreen software surface of the given
// pixel size, which shows the whole design area (exact fit), cleared to
// opaque black. A node is drawn where it stands in the world, with its
// children; the rest of the scene is left out.
//
//     std::optional<Image> shot = captureScene(640, 1136);
//     saveScreenshot("screenshot.jpg");   // running scene, frame size, writable dir
//
// Failures (no running scene, a bad size, a write error) log one line and
// give nullopt / false.
#pragma once

#include <optional>
#include <string>

#include "engine/render/Image.h"

namespace engine {

class Node;

std::optional<Image> captureNode(Node& node, int widthPx, int heightPx);
std::optional<Image> captureScene(int widthPx, int heightPx);
// Saves the running scene at the director's frame size. A relative path is
// placed in the writable directory; the extension picks PNG or JPEG.
// Returns the full path written, or "" on failure.
std::string saveScreenshot(const std::string& path, int jpegQuality = 90);

}  // namespace engine
