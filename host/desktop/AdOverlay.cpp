/*
 * Shows a one-button panel and hands its closing to a callback exactly once. The callback waits in
 * closed_, and whichever comes first, close or onExit, moves it out, so the other finds nothing to
 * run.
 */
#include "host/desktop/AdOverlay.h"

#include "engine/scene/Director.h"

namespace host {

AdOverlay* AdOverlay::show(const std::string& text, const std::string& closeCaption,
                           const std::string& font, std::function<void()> closed) {
    auto* overlay =
        engine::createAutoreleased<AdOverlay>(text, closeCaption, font, std::move(closed));
    if (!overlay || !overlay->attach("AdOverlay")) return nullptr;
    return overlay;
}

bool AdOverlay::init(const std::string& text, const std::string& closeCaption,
                     const std::string& font, std::function<void()> closed) {
    closed_ = std::move(closed);
    return HostPanel::init(text, font, {{closeCaption, [this] { close(); }}});
}

void AdOverlay::close() {
    // Keeps the overlay alive while it takes itself off its parent.
    engine::RefPtr<AdOverlay> keep(this);
    std::function<void()> closed = std::move(closed_);
    // Emptied before the removal, so an onExit caused by it does not schedule a second call.
    closed_ = nullptr;
    removeFromParent();
    if (closed) closed();
}

void AdOverlay::onExit() {
    HostPanel::onExit();
    if (!closed_) return;
    std::function<void()> closed = std::move(closed_);
    closed_ = nullptr;
    engine::Director::getInstance().getScheduler().performInMainThread(
        [closed = std::move(closed)] { closed(); });
}

}  // namespace host
