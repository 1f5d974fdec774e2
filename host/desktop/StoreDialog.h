// The desktop's store: an in-game confirmation of one pack with its price,
// in the words of `texts` (the pack's name is the text of its product id).
//
//     StoreDialog::show(productId, "¥120", texts, "LevelUp.fnt", [](bool bought) {...});
//
// "Buy" reports true, "Cancel" false; if the scene it lies on goes away
// first, false comes in a later frame. `finished` runs exactly once, on the
// main thread. Nothing is charged: the desktop stands in for the phone store.
#pragma once

#include <functional>
#include <string>

#include "host/desktop/DesktopTexts.h"
#include "host/desktop/HostPanel.h"

namespace host {

class StoreDialog : public HostPanel {
  public:
    static constexpr int kBuyButtonTag = kFirstButtonTag;
    static constexpr int kCancelButtonTag = kFirstButtonTag + 1;

    // Null, with a log line, when no scene is running (`finished` is not run).
    static StoreDialog* show(const std::string& productId, const std::string& price,
                             const DesktopTexts& texts, const std::string& font,
                             std::function<void(bool bought)> finished);

    bool init(const std::string& productId, const std::string& price, const DesktopTexts& texts,
              const std::string& font, std::function<void(bool)> finished);
    void onExit() override;

  private:
    void answer(bool bought);

    std::function<void(bool)> finished_;
};

}  // namespace host
