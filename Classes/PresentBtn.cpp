/*
 * Sets up a reward row for one present, with a localized text and a jewel icon.
 */
#include "PresentBtn.h"

#include "LocalizedString.h"
#include "RewardRowParts.h"

PresentBtn* PresentBtn::create(engine::MenuCallback press, Present* row) {
    return engine::createAutoreleased<PresentBtn>(std::move(press), row);
}

bool PresentBtn::initWithTarget(engine::MenuCallback press, Present* row) {
    // The null test comes first, so without a present nothing is built and `press` isn't handed
    // on.
    if (!row || !reward_row::initRow(this, std::move(press), true)) return false;
    setPresent(row);
    reward_row::addText(this, LocalizedString("PRESENT_BTN_STR"), reward_row::kJewelTextLimit);
    reward_row::addIcon(this, "Icon_Jewel.png", reward_row::kJewelIconHeight);
    return true;
}
