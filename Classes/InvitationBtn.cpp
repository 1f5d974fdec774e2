#include "InvitationBtn.h"

#include "LocalizedString.h"
#include "RewardRowParts.h"

InvitationBtn* InvitationBtn::create(engine::MenuCallback press, Invitation* row) {
    return engine::createAutoreleased<InvitationBtn>(std::move(press), row);
}

bool InvitationBtn::initWithTarget(engine::MenuCallback press, Invitation* row) {
    if (!row || !reward_row::initRow(this, std::move(press), true)) return false;
    setInvitation(row);
    reward_row::addText(this, LocalizedString("INVITATION_ID_BTN_STR"),
                        reward_row::kJewelTextLimit);
    reward_row::addIcon(this, "Icon_Jewel.png", reward_row::kJewelIconHeight);
    return true;
}
