// A partner-app offer on the treasure screen: the reward with an install
// hint (or, once the app is installed, a claim hint) and the app's icon
// ("Icon_Arrow.png" until the icon has been downloaded). Keeps its row.
#pragma once

#include "engine/ui/MenuItemSprite.h"
#include "records/ServerTables.h"

class AppToAppBtn : public engine::MenuItemImage {
  public:
    // Null when "Box_MessageBtn.png" is missing or `row` is null.
    static AppToAppBtn* create(engine::MenuCallback press, AppToApp* row);
    AppToAppBtn() = default;

    using MenuItemImage::init;
    bool init(engine::MenuCallback press, AppToApp* row) {
        return initWithTarget(std::move(press), row);
    }
    virtual bool initWithTarget(engine::MenuCallback press, AppToApp* row);

    virtual bool getIsInstalled() const { return isInstalled_; }
    virtual void setIsInstalled(bool installed) { isInstalled_ = installed; }
    virtual AppToApp* getAppToApp() const { return row_.get(); }
    virtual void setAppToApp(AppToApp* row) { row_ = row; }

  private:
    bool isInstalled_ = false;
    engine::RefPtr<AppToApp> row_;
};
