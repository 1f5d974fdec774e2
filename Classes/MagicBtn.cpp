#include "MagicBtn.h"

#include "MenuScreenParts.h"
#include "engine/render/Sprite.h"

using namespace menu_screen;

namespace {
constexpr float kIconScale = 0.7f;
}  // namespace

MagicBtn* MagicBtn::create(engine::MenuCallback press, int id) {
    return engine::createAutoreleased<MagicBtn>(std::move(press), id);
}

bool MagicBtn::initWithTarget(engine::MenuCallback press, int id) {
    if (!MenuItemImage::init(kCellPicture, kCellPicture, "Box_MagicBtnBox_Not_Ready.png",
                             std::move(press)))
        return false;
    getSelectedImage()->setOpacity(kPressedOpacity);
    if (engine::Node* disabled = getDisabledImage()) disabled->setColor(kDisabledTint);
    id_ = id;
    engine::Sprite* icon = engine::Sprite::create(format("EffectBtnImage_%d.png", id));
    if (!icon) return true;
    const engine::Size size = getContentSize();
    icon->setPosition(size.width * 0.5f, size.height * 0.5f);
    icon->setScale(kIconScale);
    // Drawn normally over its dark backing: added, its light would vanish
    // into the light cell.
    icon->setBlendMode(engine::BlendMode::Normal);
    addChild(icon, 1, kTagIcon);
    return true;
}
