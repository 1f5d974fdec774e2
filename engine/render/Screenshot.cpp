/*
 * Renders a node or the running scene into a temporary offscreen SdlRenderer and hands the pixels
 * back as an Image. captureWith() holds the shared sequence of create, check, clear, draw and read
 * back, and its callers supply only the drawing step. saveScreenshot() builds on captureScene()
 * and writes the result to disk.
 */
#include "engine/render/Screenshot.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

template <class Draw>
std::optional<Image> captureWith(int widthPx, int heightPx, Draw draw) {
    auto renderer = SdlRenderer::createOffscreen(widthPx, heightPx);
    if (!renderer->isValid()) return std::nullopt;  // already logged
    renderer->beginFrame({0, 0, 0, 255});
    draw(*renderer);
    return renderer->readSurface();
}

}  // namespace

std::optional<Image> captureNode(Node& node, int widthPx, int heightPx) {
    return captureWith(widthPx, heightPx, [&](Renderer& r) {
        DrawState parent;
        // Only the parent's transform is taken over. Colour and opacity keep the DrawState
        // defaults, so tint or fading set on ancestors does not show in the picture.
        if (Node* p = node.getParent()) parent.world = p->nodeToWorldTransform();
        node.visit(r, parent);
    });
}

std::optional<Image> captureScene(int widthPx, int heightPx) {
    if (!Director::getInstance().getRunningScene()) {
        log("Screenshot: no running scene to capture");
        return std::nullopt;
    }
    return captureWith(widthPx, heightPx,
                       [](Renderer& r) { Director::getInstance().drawScene(r); });
}

std::string saveScreenshot(const std::string& path, int jpegQuality) {
    const Size frame = Director::getInstance().getFrameSize();
    auto image = captureScene(static_cast<int>(frame.width), static_cast<int>(frame.height));
    if (!image) return "";
    // Only a leading slash marks a path as absolute. Anything else is appended to the writable
    // path with no separator added.
    const std::string full =
        !path.empty() && path[0] == '/' ? path : FileUtils::getInstance().getWritablePath() + path;
    return image->save(full, jpegQuality) ? full : "";
}

}  // namespace engine
