/*
 * Builds one cell of the grid: a box image that takes the press, with one child on top that is
 * either the kind's sprite or a question mark. The hidden flag is read once, while the cell is
 * being set up, so a kind discovered later shows its picture only after the cell is built anew.
 */
#include "MonsterBtn.h"

#include "DataKeeper.h"
#include "GameConstants.h"
#include "MenuScreenParts.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"

using namespace menu_screen;

namespace {
constexpr float kPictureScale = 0.7f;
constexpr float kQuestionScale = 2.6f;

// A kind without a player row counts as undiscovered.
bool isHidden(int kind) {
    MonsterData* data = DataKeeper::getInstance()->getMonsterData(kind);
    return !data || data->getHidden() == 1;
}
}  // namespace

MonsterBtn* MonsterBtn::create(engine::MenuCallback press, int index) {
    return engine::createAutoreleased<MonsterBtn>(std::move(press), index);
}

bool MonsterBtn::initWithTarget(engine::MenuCallback press, int index) {
    if (!MenuItemImage::init(kCellPicture, kCellPicture, kCellPicture, std::move(press)))
        return false;
    getSelectedImage()->setOpacity(kPressedOpacity);
    getDisabledImage()->setColor(kDisabledTint);
    id_ = index;
    const engine::Size size = getContentSize();
    // The index counts from 0 and kinds from 1, so cell 0 asks about kind 1; id_ keeps the index,
    // not the kind.
    if (isHidden(index + 1)) {
        setEnabled(false);
        if (auto* mark = engine::LabelBMFont::create("?", kMainFont)) {
            mark->setPosition(size.width * 0.5f, size.height * 0.46f);
            mark->setScale(kQuestionScale);
            addChild(mark, 0, kTagPicture);
        }
        return true;
    }
    engine::Sprite* picture =
        engine::Sprite::createWithSpriteFrameName(format("Monster_%d.png", index + 1));
    // A missing frame is no failure: the cell stays an empty box that can still be pressed.
    if (picture) {
        picture->setPosition(size.width * 0.5f, size.height * 0.5f);
        picture->setScale(kPictureScale);
        addChild(picture, 0, kTagPicture);
    }
    return true;
}
