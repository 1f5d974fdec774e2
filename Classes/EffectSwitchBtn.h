// The row that shows the effect setting ("MENU_SETTING_EFFECT_OFF", "_ON" or
// "_AUTO" on "Box_MessageBtn.png"). It only shows the setting; its owner
// decides what a press changes and calls switchLbl with the new value.
#pragma once

#include "engine/ui/MenuItemSprite.h"

enum effectSetting {
    kEffectSettingOff = 0,
    kEffectSettingOn = 1,
    kEffectSettingAuto = 2,
};

class EffectSwitchBtn : public engine::MenuItemImage {
  public:
    static constexpr int kTagLabel = 4;

    // Null when "Box_MessageBtn.png" is missing.
    static EffectSwitchBtn* create(engine::MenuCallback press, effectSetting setting);
    EffectSwitchBtn() = default;

    using MenuItemImage::init;
    bool init(engine::MenuCallback press, effectSetting setting) {
        return initWithTarget(std::move(press), setting);
    }
    virtual bool initWithTarget(engine::MenuCallback press, effectSetting setting);
    virtual effectSetting getEffectSettingNum() const { return effectSettingNum_; }
    virtual void setEffectSettingNum(effectSetting setting) { effectSettingNum_ = setting; }
    // Stores the setting and shows its text.
    void switchLbl(effectSetting setting);

  private:
    effectSetting effectSettingNum_ = kEffectSettingAuto;
};
