// One of the three large buttons at the bottom of the field: "Box_MainMenu.png"
// with an optional icon (tag 5) on the left, its text (tag 4) and a count
// badge (tag 6) over the icon's upper right. Disabled, the picture turns grey
// and the text and icon fade to opacity 155.
#pragma once

#include "MenuItemImageEx.h"

class ScaleLabelBMFont;

class MainMenuBtn : public MenuItemImageEx {
  public:
    static constexpr int kTextTag = 4;
    static constexpr int kIconTag = 5;
    static constexpr int kBadgeTag = 6;

    // `icon` may be null. Null when "Box_MainMenu.png" is missing.
    static MainMenuBtn* create(const char* icon, const char* text, engine::MenuCallback callback);
    MainMenuBtn() = default;

    bool init(const char* icon, const char* text, engine::MenuCallback callback) {
        return initWithTarget(icon, text, std::move(callback));
    }
    bool initWithTarget(const char* icon, const char* text, engine::MenuCallback callback);
    void setEnabled(bool enabled) override;
    virtual ScaleLabelBMFont* getlbl() const { return lbl_; }
    virtual void setlbl(ScaleLabelBMFont* label) { lbl_ = label; }

    // Shows `count` on the badge, creating the badge when there is none
    // (a count of 0 on an existing badge removes it).
    void setBadge(int count);
    void removeBadge();

  private:
    ScaleLabelBMFont* lbl_ = nullptr;  // a child
};
