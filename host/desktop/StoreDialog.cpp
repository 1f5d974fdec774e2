#include "host/desktop/StoreDialog.h"

#include "engine/scene/Director.h"

namespace host {

StoreDialog* StoreDialog::show(const std::string& productId, const std::string& price,
                               const std::string& font, std::function<void(bool)> finished) {
    auto* dialog =
        engine::createAutoreleased<StoreDialog>(productId, price, font, std::move(finished));
    if (!dialog || !dialog->attach("StoreDialog")) return nullptr;
    return dialog;
}

bool StoreDialog::init(const std::string& productId, const std::string& price,
                       const std::string& font, std::function<void(bool)> finished) {
    finished_ = std::move(finished);
    return HostPanel::init(
        "Buy " + productId + "\nfor " + price + "?", font,
        {{"Buy", [this] { answer(true); }}, {"Cancel", [this] { answer(false); }}});
}

void StoreDialog::answer(bool bought) {
    engine::RefPtr<StoreDialog> keep(this);
    std::function<void(bool)> finished = std::move(finished_);
    finished_ = nullptr;
    removeFromParent();
    if (finished) finished(bought);
}

void StoreDialog::onExit() {
    HostPanel::onExit();
    if (!finished_) return;
    // The scene went away under the dialog: the purchase did not happen.
    std::function<void(bool)> finished = std::move(finished_);
    finished_ = nullptr;
    engine::Director::getInstance().getScheduler().performInMainThread(
        [finished = std::move(finished)] { finished(false); });
}

}  // namespace host
