/*
 * Builds a menu button from a single picture and keeps its text in step with an effect setting.
 * Creation adds an empty label and then passes the first setting through switchLbl, the same path
 * that later changes take, so the stored number and the visible text are set together.
 */
#include "EffectSwitchBtn.h"

#include "GameConstants.h"
#include "LocalizedString.h"
#include "MenuScreenParts.h"
#include "ScaleLabelBMFont.h"

using namespace menu_screen;

namespace {
const char* textKey(effectSetting setting) {
    switch (setting) {
        case kEffectSettingOff:
            return "MENU_SETTING_EFFECT_OFF";
        case kEffectSettingOn:
            return "MENU_SETTING_EFFECT_ON";
        case kEffectSettingAuto:
            return "MENU_SETTING_EFFECT_AUTO";
    }
    // Reached only by a value outside the enum; the text then reads as auto.
    return "MENU_SETTING_EFFECT_AUTO";
}
}  // namespace

EffectSwitchBtn* EffectSwitchBtn::create(engine::MenuCallback press, effectSetting setting) {
    return engine::createAutoreleased<EffectSwitchBtn>(std::move(press), setting);
}

bool EffectSwitchBtn::initWithTarget(engine::MenuCallback press, effectSetting setting) {
    const char* picture = "Box_MessageBtn.png";
    if (!MenuItemImage::init(picture, picture, picture, std::move(press))) return false;
    // All three states share one picture, so opacity and tint alone set pressed and disabled apart
    // from normal.
    getSelectedImage()->setOpacity(kPressedOpacity);
    getDisabledImage()->setColor(kDisabledTint);
    const engine::Size size = getContentSize();
    if (auto* label = ScaleLabelBMFont::create("", kMainFont, size.width * 0.8f, 1.f)) {
        label->setPosition(size.width * 0.5f, size.height * 0.5f);
        addChild(label, 1, kTagLabel);
    }
    switchLbl(setting);
    return true;
}

void EffectSwitchBtn::switchLbl(effectSetting setting) {
    effectSettingNum_ = setting;
    // Without a label the setting is still stored; only the text is missing.
    if (auto* label = dynamic_cast<ScaleLabelBMFont*>(getChildByTag(kTagLabel)))
        label->setString(LocalizedString(textKey(setting)));
}
