#include "EquipmentBtn.h"

#include <cstdio>

#include "DataKeeper.h"
#include "GameCalculator.h"
#include "GameConstants.h"
#include "LocalizedString.h"
#include "NumLbl.h"
#include "ShopPanel.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/render/Sprite.h"

namespace {

constexpr float kLevelWidth = 70.f;
// The price keeps the left of its line, the gain the right.
constexpr float kPriceShare = 0.62f;
constexpr float kGainScale = 0.8f;
constexpr engine::Color3B kGainColour{30, 96, 24};

}  // namespace

EquipmentBtn* EquipmentBtn::create(engine::MenuCallback press, int id) {
    return engine::createAutoreleased<EquipmentBtn>(std::move(press), id);
}

bool EquipmentBtn::initWithTarget(engine::MenuCallback press, int id) {
    if (!shop_panel::initRowLook(this, std::move(press))) return false;
    id_ = id;
    engine::Node* box = engine::Node::create();
    addChild(box, 1, kTagContainer);
    const engine::Size s = getContentSize();
    struct Slot {
        int tag;
        ScaleLabelBMFont* label;
        engine::Vec2 at;
    };
    const Slot slots[] = {
        {kTagLevel,
         ScaleLabelBMFont::create("", kMainFont, kLevelWidth, 1.f),
         {s.width * 0.65f, s.height * 0.72f}},
        {kTagName,
         ScaleLabelBMFont::create("", kMainFont, s.width * 0.35f, 1.f),
         {70, s.height * 0.72f}},
        {kTagPrice, NumLbl::create(), {70, s.height * 0.28f}},
        {kTagGain, NumLbl::create(), {s.width - 8, s.height * 0.28f}},
    };
    for (const Slot& slot : slots) {
        if (!slot.label) continue;
        slot.label->setAnchorPoint({0, 0.5f});
        slot.label->setPosition(slot.at);
        box->addChild(slot.label, 0, slot.tag);
    }
    if (auto* price = static_cast<NumLbl*>(box->getChildByTag(kTagPrice)))
        price->setLimitWidth(s.width * kPriceShare - 70);
    if (auto* gain = static_cast<NumLbl*>(box->getChildByTag(kTagGain))) {
        gain->setAnchorPoint({1.f, 0.5f});
        gain->setCurrentScale(kGainScale);
        gain->setScale(kGainScale);
        gain->setLimitWidth(s.width * (1 - kPriceShare) - 12);
        gain->setColor(kGainColour);
    }
    installInfo();
    return true;
}

void EquipmentBtn::installInfo() {
    engine::Node* box = container();
    MonsterData* data = DataKeeper::getInstance()->getMonsterData(id_);
    MonsterMaster* master = DataKeeper::getInstance()->getMonsterMaster(id_);
    if (!box || !data || !master) {
        engine::log("EquipmentBtn: monster kind %d has no rows", id_);
        return;
    }
    const engine::Size s = getContentSize();
    const bool hidden = data->getHidden() != 0;
    if (!hidden) {
        box->removeChildByTag(kTagQuestion);
        box->removeChildByTag(kTagPicture);
        char frame[32];
        std::snprintf(frame, sizeof frame, "Monster_%d.png", id_);
        if (engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(frame)) {
            picture->setPosition(35, s.height * 0.5f);
            shop_panel::fitPicture(picture, s);
            box->addChild(picture, 0, kTagPicture);
        }
    } else if (!box->getChildByTag(kTagQuestion)) {
        if (engine::Node* mark = shop_panel::questionMark(s)) box->addChild(mark, 0, kTagQuestion);
    }
    if (auto* level = static_cast<ScaleLabelBMFont*>(box->getChildByTag(kTagLevel))) {
        char text[32];
        std::snprintf(text, sizeof text, "Lv.%d", data->getLevel());
        level->setString(text);
    }
    if (auto* name = static_cast<ScaleLabelBMFont*>(box->getChildByTag(kTagName))) {
        const bool japanese =
            engine::Device::getCurrentLanguage() == engine::LanguageType::Japanese;
        name->setString(hidden ? "?????" : japanese ? master->getJaName() : master->getName());
    }
    if (auto* price = static_cast<NumLbl*>(box->getChildByTag(kTagPrice)))
        price->setStr(GameCalculator::getEquipmentLevelUpPrice(id_), "", " Gold");
    // Every purchase adds the kind's "earn" to TotalEarn.
    if (auto* gain = static_cast<NumLbl*>(box->getChildByTag(kTagGain)))
        gain->setStr(master->getEarn(), "+", LocalizedString("GAIN_PER_TICK_SUFFIX"));
    isEnabledCheck();
}

void EquipmentBtn::isEnabledCheck() {
    if (isEnabled() && !GameCalculator::canAfford(id_)) setEnabled(false);
}

void EquipmentBtn::setOriginalEnabled(bool enabled) {
    setEnabled(enabled);
}

void EquipmentBtn::reset() {
    if (engine::Node* box = container()) box->removeAllChildren();
}
