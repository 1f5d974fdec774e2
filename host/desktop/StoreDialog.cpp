/*
 * Asks for one purchase on a HostPanel and passes the answer to finished_. A button goes through
 * answer(), which reports at once; a removal without an answer goes through onExit(), which
 * reports false later. Both empty the member as they take the callback, so one dialog gives one
 * answer.
 */
#include "host/desktop/StoreDialog.h"

#include "engine/scene/Director.h"

namespace host {

StoreDialog* StoreDialog::show(const std::string& productId, const std::string& price,
                               const DesktopTexts& texts, const std::string& font,
                               std::function<void(bool)> finished) {
    auto* dialog =
        engine::createAutoreleased<StoreDialog>(productId, price, texts, font, std::move(finished));
    if (!dialog || !dialog->attach("StoreDialog")) return nullptr;
    return dialog;
}

bool StoreDialog::init(const std::string& productId, const std::string& price,
                       const DesktopTexts& texts, const std::string& font,
                       std::function<void(bool)> finished) {
    using namespace desktop_text;
    finished_ = std::move(finished);
    const std::string question =
        fill(caption(texts, kStoreQuestion), {name(texts, productId), price});
    return HostPanel::init(question, font,
                           {{caption(texts, kBuy), [this] { answer(true); }},
                            {caption(texts, kCancel), [this] { answer(false); }}});
}

void StoreDialog::answer(bool bought) {
    // The removal may drop the last other reference while a button's lambda is still running on
    // this object; this one holds it until the callback has returned.
    engine::RefPtr<StoreDialog> keep(this);
    std::function<void(bool)> finished = std::move(finished_);
    // Must be empty before the removal, or onExit() would queue a false after the real answer.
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
    // Captures the callback alone, so it can still run after the dialog is destroyed.
    engine::Director::getInstance().getScheduler().performInMainThread(
        [finished = std::move(finished)] { finished(false); });
}

}  // namespace host
