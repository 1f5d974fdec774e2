#include "RewardRowParts.h"

#include "MenuScreenParts.h"
#include "ScaleLabelBMFont.h"
#include "engine/render/Sprite.h"

namespace reward_row {

namespace {
constexpr const char* kPicture = "Box_MessageBtn.png";
}  // namespace

bool initRow(engine::MenuItemImage* row, engine::MenuCallback press, bool tintDisabled) {
    if (!row->engine::MenuItemImage::init(kPicture, kPicture, kPicture, std::move(press)))
        return false;
    row->getSelectedImage()->setOpacity(menu_screen::kPressedOpacity);
    if (tintDisabled) row->getDisabledImage()->setColor(menu_screen::kDisabledTint);
    row->setAnchorPoint({0.5f, 1});
    return true;
}

void addText(engine::MenuItemImage* row, const std::string& text, float limitWidth) {
    const engine::Size size = row->getContentSize();
    if (auto* label = ScaleLabelBMFont::create(text, menu_screen::kFont, limitWidth, 1.f)) {
        label->setPosition(size.width * 0.55f, size.height * 0.5f);
        row->addChild(label, 1, kTagText);
    }
}

void addIcon(engine::MenuItemImage* row, const std::string& file, float maxHeight) {
    const engine::Size size = row->getContentSize();
    engine::Sprite* icon = engine::Sprite::create(file);
    if (!icon) return;
    const float height = icon->getContentSize().height;
    if (height > maxHeight) icon->setScale(maxHeight / height);
    icon->setPosition(size.width * 0.075f, size.height * 0.5f);
    row->addChild(icon, 1, kTagIcon);
}

}  // namespace reward_row
