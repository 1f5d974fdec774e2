// The jewel button of the field that buys a fever. The main scene adds the
// jewel count label to it.
#pragma once

#include "MenuItemImageEx.h"

class FeverBtn : public MenuItemImageEx {
  public:
    // Null when "Icon_JewelBtn.png" is missing.
    static FeverBtn* create(engine::MenuCallback callback);
    FeverBtn() = default;

    bool init(engine::MenuCallback callback) {
        return initWithTarget("Icon_JewelBtn.png", std::move(callback));
    }
};
