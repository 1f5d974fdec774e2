// An invitation reward on the treasure screen: its text and the jewel icon. Keeps its row.
#pragma once

#include "engine/ui/MenuItemSprite.h"
#include "records/ServerTables.h"

class InvitationBtn : public engine::MenuItemImage {
  public:
    // Null when "Box_MessageBtn.png" is missing or `row` is null.
    static InvitationBtn* create(engine::MenuCallback press, Invitation* row);
    InvitationBtn() = default;

    using MenuItemImage::init;
    bool init(engine::MenuCallback press, Invitation* row) {
        return initWithTarget(std::move(press), row);
    }
    virtual bool initWithTarget(engine::MenuCallback press, Invitation* row);

    virtual Invitation* getInvitation() const { return row_.get(); }
    virtual void setInvitation(Invitation* row) { row_ = row; }

  private:
    engine::RefPtr<Invitation> row_;
};
