// A present on the treasure screen: its text and the jewel icon. Keeps its row.
#pragma once

#include "engine/ui/MenuItemSprite.h"
#include "records/ServerTables.h"

class PresentBtn : public engine::MenuItemImage {
  public:
    // Null when "Box_MessageBtn.png" is missing or `row` is null.
    static PresentBtn* create(engine::MenuCallback press, Present* row);
    PresentBtn() = default;

    using MenuItemImage::init;
    bool init(engine::MenuCallback press, Present* row) {
        return initWithTarget(std::move(press), row);
    }
    virtual bool initWithTarget(engine::MenuCallback press, Present* row);

    virtual Present* getPresent() const { return row_.get(); }
    virtual void setPresent(Present* row) { row_ = row; }

  private:
    engine::RefPtr<Present> row_;
};
