/*
 * Supplies the shared picture grid with monster cells and describes the one that is pressed. The
 * base class calls cellCount and createCell while init runs, so the monster masters must be loaded
 * by then. A press arrives in pressChoiceBtn, which passes the cell's index on to
 * installDescription.
 */
#include "MonsterLayer.h"

#include "DataKeeper.h"
#include "GameConstants.h"
#include "GameUtility.h"
#include "MenuScreenParts.h"
#include "MonsterBtn.h"

using namespace menu_screen;

namespace {
constexpr float kPictureScale = 2.6f;
}  // namespace

bool MonsterLayer::init() {
    return initGrid("MENU_PICTURE_BOOK", "View_MonsterLayer");
}

int MonsterLayer::cellCount() const {
    return static_cast<int>(DataKeeper::getInstance()->getMonsterMasters().size());
}

engine::MenuItem* MonsterLayer::createCell(int index, engine::MenuCallback press) {
    return MonsterBtn::create(std::move(press), index);
}

void MonsterLayer::pressChoiceBtn(engine::MenuItem* item) {
    auto* cell = dynamic_cast<MonsterBtn*>(item);
    if (!cell) return;
    playEffect(kButtonSound);
    // The id is read before the call, which removes the grid and this cell with it; don't use
    // `cell` afterwards.
    installDescription(cell->getId());
}

void MonsterLayer::installDescription(int index) {
    engine::Node* container = beginDescription(index);
    MonsterMaster* kind = DataKeeper::getInstance()->getMonsterMaster(index + 1);
    // The grid is already gone here, so an index without a master leaves an empty description that
    // the close button can leave.
    if (!kind) return;
    addDescriptionPicture(
        container,
        engine::Sprite::createWithSpriteFrameName(format("Monster_%d.png", kind->getId())),
        kPictureScale);
    const bool japanese = GameUtility::getCurrentLanguageStr() == "ja";
    addDescriptionLabel(container, japanese ? kind->getJaName() : kind->getName(), 0.9f);
    addDescriptionLabel(container, "Gold: " + kind->getEarn(), 0.5f);
}
