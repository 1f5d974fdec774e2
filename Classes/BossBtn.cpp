/*
 * Builds a row with three empty labels in a container, then fills it by comparing its id with the
 * stored clear count. Each of the three fillings sets the texts, adds its pictures under fixed
 * tags and decides whether the row can be pressed. The tags let a filling run again without
 * doubling its pictures.
 */
#include "BossBtn.h"

#include <cstdio>

#include "BossData.h"
#include "DataKeeper.h"
#include "GameConstants.h"
#include "LocalizedString.h"
#include "NumberNotation.h"
#include "ScaleLabelBMFont.h"
#include "ShopPanel.h"
#include "engine/render/Sprite.h"

namespace {

// Gives null for a missing box, a missing child or a child of another type, so setText then
// quietly does nothing.
ScaleLabelBMFont* labelIn(engine::Node* box, int tag) {
    return box ? dynamic_cast<ScaleLabelBMFont*>(box->getChildByTag(tag)) : nullptr;
}

void setText(engine::Node* box, int tag, const std::string& text) {
    if (ScaleLabelBMFont* label = labelIn(box, tag)) label->setString(text);
}

}  // namespace

BossBtn* BossBtn::create(engine::MenuCallback press, int id) {
    return engine::createAutoreleased<BossBtn>(std::move(press), id);
}

bool BossBtn::initWithTarget(engine::MenuCallback press, int id) {
    if (!shop_panel::initRowLook(this, std::move(press))) return false;
    id_ = id;
    engine::Node* box = engine::Node::create();
    addChild(box, 1, kTagContainer);
    const engine::Size s = getContentSize();
    struct Slot {
        int tag;
        float limit;
        float scale;
        engine::Vec2 at;
    };
    // Title and stats start at x 70, to the right of the picture centred at 35. The limits are
    // shares of the row's width.
    const Slot slots[] = {
        {kTagTitle, s.width * 0.55f, 1.f, {70, s.height * 0.72f}},
        {kTagStats, s.width * 0.65f, 1.f, {70, s.height * 0.28f}},
        {kTagReward, s.width * 0.1f, 0.8f, {s.width * 0.92f, s.height * 0.72f}},
    };
    for (const Slot& slot : slots) {
        ScaleLabelBMFont* label = ScaleLabelBMFont::create("", kMainFont, slot.limit, slot.scale);
        // A label that cannot be made is skipped; the row still works without that text.
        if (!label) continue;
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(slot.at);
        box->addChild(label, 0, slot.tag);
    }
    installInfo();
    return true;
}

void BossBtn::installInfo() {
    const long long cleared = DataKeeper::getInstance()->getBossClear();
    if (id_ == 0) {
        installDescription();
    } else if (id_ > cleared + 1) {
        installLocked();
    } else {
        installOpen(id_ == cleared + 1);
    }
}

void BossBtn::installDescription() {
    engine::Node* box = getChildByTag(kTagContainer);
    // The description takes the whole row, so the two labels beneath it are emptied.
    setText(box, kTagTitle, "");
    setText(box, kTagStats, "");
    const engine::Size s = getContentSize();
    if (box && !box->getChildByTag(kTagDescription)) {
        if (auto* text = ScaleLabelBMFont::create(LocalizedString("BOSS_REWARD_DESCRIPTION"),
                                                  kMainFont, s.width * 0.9f, 1.f)) {
            text->setPosition(s.width * 0.5f, s.height * 0.5f);
            box->addChild(text, 0, kTagDescription);
        }
    }
    setEnabled(false);
}

void BossBtn::installLocked() {
    engine::Node* box = getChildByTag(kTagContainer);
    if (box && !box->getChildByTag(kTagQuestion)) {
        if (engine::Node* mark = shop_panel::questionMark(getContentSize()))
            box->addChild(mark, 0, kTagQuestion);
    }
    setEnabled(false);
    setText(box, kTagTitle, "?????");
    setText(box, kTagStats, "?????");
}

void BossBtn::installOpen(bool next) {
    engine::Node* box = getChildByTag(kTagContainer);
    if (!box) return;
    const engine::Size s = getContentSize();
    // Clears what an earlier filling left: the question mark of a locked row, or the old picture.
    box->removeChildByTag(kTagQuestion);
    box->removeChildByTag(kTagPicture);
    char text[96];
    // The same buffer later holds the stats and the reward, so each text must be handed over
    // before the next is written.
    std::snprintf(text, sizeof text, "Boss_%d.png", id_);
    if (engine::Sprite* picture = engine::Sprite::create(text)) {
        picture->setPosition(35, s.height * 0.5f);
        shop_panel::fitPicture(picture, s);
        box->addChild(picture, 0, kTagPicture);
    }
    setText(box, kTagTitle, boss_data::localizedName(boss_data::kTitleFile, id_));
    using namespace boss_data;
    // Boss HP always fits its row: the automatic notation keeps the plain digits.
    const std::string digits = std::to_string(integerField(kMasterFile, id_, kHp));
    const NumberNotation notation = number_notation::stored();
    // A notation the player chose is applied; only the automatic one is bypassed.
    const std::string hp =
        notation == NumberNotation::Auto ? digits : number_notation::format(digits, notation);
    std::snprintf(text, sizeof text, "HP:%s Attack:%lld", hp.c_str(),
                  integerField(kMasterFile, id_, kAtack));
    setText(box, kTagStats, text);
    // The jewel's tag guards the reward text too: once the jewel is there, both are left as they
    // are.
    if (next && !box->getChildByTag(kTagJewel)) {
        if (engine::Sprite* jewel = engine::Sprite::create("Icon_Jewel.png")) {
            jewel->setScale(0.4f);
            jewel->setPosition(s.width * 0.88f, s.height * 0.72f);
            box->addChild(jewel, 0, kTagJewel);
        }
        std::snprintf(text, sizeof text, "%d",
                      static_cast<int>(integerField(kMasterFile, id_, kReward)));
        setText(box, kTagReward, text);
    }
    setEnabled(true);
}
