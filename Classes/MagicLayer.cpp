#include "MagicLayer.h"

#include "DataKeeper.h"
#include "GameCalculator.h"
#include "GameConstants.h"
#include "LabelOnBtn.h"
#include "LocalizedString.h"
#include "MagicBtn.h"
#include "MenuScreenParts.h"
#include "SettingLayer.h"
#include "engine/render/LabelBMFont.h"
#include "engine/ui/Menu.h"
#include "framework/HxAlertView.h"
#include "framework/HxTrackerLauncher.h"

using namespace menu_screen;

namespace {
constexpr float kIconScale = 1.6f;
constexpr float kButtonY = 160.f;
}  // namespace

bool MagicLayer::init() {
    return initGrid("MENU_MAGIC", "View_MagicLayer");
}

engine::MenuItem* MagicLayer::createCell(int index, engine::MenuCallback press) {
    MagicBtn* cell = MagicBtn::create(std::move(press), index);
    if (cell) cell->setEnabled(index <= DataKeeper::getInstance()->getMagicUnlock() + 1);
    return cell;
}

void MagicLayer::pressChoiceBtn(engine::MenuItem* item) {
    auto* cell = dynamic_cast<MagicBtn*>(item);
    if (!cell) return;
    playEffect(kButtonSound);
    installDescription(cell->getId());
}

void MagicLayer::installDescription(int id) {
    engine::Node* container = beginDescription(id);
    DataKeeper* keeper = DataKeeper::getInstance();
    const bool unlocked = keeper->getMagicUnlock() >= id;
    if (engine::Sprite* icon = engine::Sprite::create(format("EffectBtnImage_%d.png", id))) {
        icon->setBlendMode(engine::BlendMode::Normal);  // as in the grid
        addDescriptionPicture(container, icon, kIconScale);
    }
    addDescriptionLabel(container, LocalizedString(format("EFFECT_NAME_%d", id).c_str()), 0.9f);
    addDescriptionLabel(container,
                        format("%s x%d", LocalizedString("MENU_MAGIC_PROFIT"),
                               GameCalculator::getMagicMagnification(id)),
                        0.5f);
    if (keeper->getMagic() == id)
        addDescriptionLabel(container, LocalizedString("MENU_MAGIC_EQUIPING"), 0.42f);
    else if (!unlocked)
        addDescriptionLabel(
            container,
            format("%s %d", LocalizedString("MENU_JEWEL"), GameCalculator::getMagicUnlockJewel(id)),
            0.42f);
    addDescriptionButton(container, unlocked);
}

void MagicLayer::addDescriptionButton(engine::Node* container, bool unlocked) {
    engine::MenuCallback press = [this, unlocked](engine::MenuItem* item) {
        if (unlocked)
            pressEquipBtn(item);
        else
            pressUnlockBtn(item);
    };
    const char* key = unlocked ? "MENU_MAGIC_EQUIP" : "MENU_MAGIC_UNLOCK";
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    if (LabelOnBtn* button = LabelOnBtn::create("Box_CloseBtn.png", LocalizedString(key), press)) {
        button->setPosition(win().width * 0.5f, kButtonY);
        menu->addChild(button, 1, kTagItem);
    }
    container->addChild(menu, 1, kTagDescriptionMenu);
}

void MagicLayer::refreshSettings() {
    if (auto* settings = dynamic_cast<SettingLayer*>(getParent())) {
        settings->installBtn();
        settings->setControll(false);
    }
}

void MagicLayer::pressEquipBtn(engine::MenuItem*) {
    playEffect(kButtonSound);
    DataKeeper::getInstance()->setMagic(getViewingId());
    installDescription(getViewingId());
    refreshSettings();
}

void MagicLayer::pressUnlockBtn(engine::MenuItem*) {
    const int price = GameCalculator::getMagicUnlockJewel(getViewingId());
    setControll(false);
    playEffect(kButtonSound);
    if (DataKeeper::getInstance()->getJewel() < price) {
        HxAlertView::showAlert(engine::CallFunc::create([this] { alertAfter(); }), nullptr, this,
                               LocalizedString("ALERT_SHORT_JEWEL"), kHxAlertOkOnly);
        return;
    }
    HxAlertView::showAlert(engine::CallFunc::create([this] { unlock(); }),
                           engine::CallFunc::create([this] { alertAfter(); }), this,
                           LocalizedString("MENU_MAGIC_UNLOCK_ALERT"), kHxAlertOkCancel);
}

void MagicLayer::unlock() {
    playEffect(kAlertSound);
    setControll(true);
    const int id = getViewingId();
    DataKeeper* keeper = DataKeeper::getInstance();
    keeper->setJewel(keeper->getJewel() - GameCalculator::getMagicUnlockJewel(id));
    keeper->setMagicUnlock(id);
    keeper->setMagic(id);
    installDescription(id);
    refreshSettings();
    HxTrackerLauncher::trackLog("Event", format("MagicUnlock_%d", id));
}

void MagicLayer::alertAfter() {
    setControll(true);
}
