#include "LabelOnBtn.h"

#include "GameConstants.h"
#include "MenuScreenParts.h"
#include "ScaleLabelBMFont.h"

using namespace menu_screen;

LabelOnBtn* LabelOnBtn::create(const std::string& picture, const std::string& text,
                               engine::MenuCallback press) {
    return engine::createAutoreleased<LabelOnBtn>(picture, text, std::move(press));
}

bool LabelOnBtn::initWithTarget(const std::string& picture, const std::string& text,
                                engine::MenuCallback press) {
    if (!MenuItemImage::init(picture, picture, picture, std::move(press))) return false;
    getSelectedImage()->setOpacity(kPressedOpacity);
    getDisabledImage()->setColor(kDisabledTint);
    const engine::Size size = getContentSize();
    lbl_ = ScaleLabelBMFont::create(text, kMainFont, size.width * 0.9f, 1.f);
    if (lbl_) {
        lbl_->setPosition(size.width * 0.5f, size.height * 0.5f);
        addChild(lbl_, 1, kTagLabel);
    }
    return true;
}

void LabelOnBtn::setString(const std::string& text) {
    if (lbl_) lbl_->setString(text);
}
