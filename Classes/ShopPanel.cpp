#include "ShopPanel.h"

#include "GameConstants.h"
#include "ListFrame.h"
#include "MenuItemImageEx.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"

namespace shop_panel {
namespace {

constexpr engine::Color3B kRowTint{241, 199, 80};
constexpr engine::Color3B kRowDisabledTint{100, 100, 100};
constexpr std::uint8_t kPressedOpacity = 155;
constexpr float kSlotWidth = 70.f;
constexpr float kSlotHeight = 50.f;
constexpr float kCloseStripHeight = 100.f;

engine::Size win() {
    return engine::Director::getInstance().getWinSize();
}

}  // namespace

float pictureHeight(const char* file) {
    engine::Texture* texture = engine::TextureCache::getInstance().addImage(file);
    return texture ? texture->getContentSize().height : 0.f;
}

engine::Sprite* addPanel(engine::Layer* layer) {
    engine::Sprite* panel = engine::Sprite::create("Box_ShopBox.png");
    if (!panel) return nullptr;
    panel->setAnchorPoint({0, 0});
    panel->setPosition(kPanelPosition);
    layer->addChild(panel, 1, kTagPanel);
    return panel;
}

void addCloseMenu(engine::Node* panel, const engine::MenuCallback& press) {
    const engine::Size size = panel->getContentSize();
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    engine::MenuItem* strip = engine::MenuItem::create(press);
    // Anchored by its top edge at the panel's y = 0, the strip hangs below the panel, so a press
    // there closes as well.
    strip->setAnchorPoint({0.5f, 1.f});
    strip->setPosition(size.width * 0.5f, 0);
    strip->setContentSize({win().width, kCloseStripHeight});
    menu->addChild(strip, 0, kTagCloseStrip);
    if (MenuItemImageEx* close = MenuItemImageEx::create("Box_MenuCloseBtn.png", press)) {
        const engine::Size c = close->getContentSize();
        close->setPosition(size.width - c.width * 0.5f - 2, size.height - c.height * 0.5f - 2);
        menu->addChild(close, 0, kTagClosePicture);
    }
    panel->addChild(menu, 2, kTagCloseMenu);
}

// The content is measured from its bottom, so showing the top row needs this shift: ten rows of 60
// in a view of 300 give -300, three rows give 120.
float topOffset(int rows, float visibleHeight) {
    return visibleHeight - pictureHeight(kRowPicture) * static_cast<float>(rows);
}

MenuEx* installList(engine::Layer* layer, int rows, float visibleHeight, float offsetY) {
    if (engine::Node* old = layer->getChildByTag(kTagScrollView)) {
        old->retain();
        old->autorelease();
        old->removeFromParent();
    }
    const float h = pictureHeight(kRowPicture);
    const float width = win().width;
    ScrollViewEx* list = ScrollViewEx::create({width, visibleHeight});
    list->setDirection(engine::ScrollDirection::Vertical);
    list->setAnchorPoint({0, 0});
    list->setPosition(0, kListBottom);
    list->setContentSize({width, h * static_cast<float>(rows)});
    list->setContentOffset({0, offsetY});
    layer->addChild(list, 2, kTagScrollView);

    MenuEx* menu = MenuEx::create();
    menu->setPosition(0, 0);
    menu->setViewRect({list->getPosition().x, list->getPosition().y, width, visibleHeight});
    list->getContainer()->addChild(menu, 2, kTagListMenu);
    list->setMenu(menu);
    engine::Sprite* row = engine::Sprite::create(kRowPicture);
    const float rowWidth = row ? row->getContentSize().width : width;
    addListFrame(layer, {(width - rowWidth) * 0.5f, kListBottom, rowWidth, visibleHeight}, 3,
                 kTagListFrame);
    return menu;
}

// Row 0 is at the top: of ten rows 60 high it gets y = 570 and row 9 gets y = 30.
engine::Vec2 rowPosition(const engine::Layer* layer, int i, int rows) {
    const float h = pictureHeight(kRowPicture);
    return {layer->getContentSize().width * 0.5f,
            h * static_cast<float>(rows) - h * static_cast<float>(i) - h * 0.5f};
}

void setControll(engine::Layer* layer, bool enabled) {
    engine::Node* panel = layer->getChildByTag(kTagPanel);
    engine::Node* close = panel ? panel->getChildByTag(kTagCloseMenu) : nullptr;
    auto* list = dynamic_cast<ScrollViewEx*>(layer->getChildByTag(kTagScrollView));
    // List and menu are switched separately. Missing nodes are null and skipped, and a list
    // installed later is not covered by an earlier call.
    for (engine::Node* node : {close, static_cast<engine::Node*>(list),
                               list ? static_cast<engine::Node*>(list->getMenu()) : nullptr}) {
        if (auto* touchable = dynamic_cast<engine::Layer*>(node))
            touchable->setTouchEnabled(enabled);
    }
}

bool initRowLook(engine::MenuItemImage* row, engine::MenuCallback press) {
    // The qualified call runs the base init even when the row's class overrides it, so an override
    // can call this function without recursion.
    if (!row->engine::MenuItemImage::init(kRowPicture, kRowPicture, kRowPicture, std::move(press)))
        return false;
    row->getNormalImage()->setColor(kRowTint);
    if (engine::Node* pressed = row->getSelectedImage()) {
        pressed->setColor(kRowTint);
        pressed->setOpacity(kPressedOpacity);
    }
    if (engine::Node* disabled = row->getDisabledImage()) disabled->setColor(kRowDisabledTint);
    return true;
}

void fitPicture(engine::Node* picture, engine::Size row) {
    const engine::Size p = picture->getContentSize();
    // A later setScale replaces the earlier one, so in a row higher than 50 the height decides: a
    // picture 100 high gets 0.5.
    if (row.width > kSlotWidth && p.width > 0) picture->setScale(kSlotWidth / p.width);
    if (row.height > kSlotHeight && p.height > 0) picture->setScale(kSlotHeight / p.height);
}

engine::Node* questionMark(engine::Size row) {
    engine::LabelBMFont* mark = engine::LabelBMFont::create("?", kMainFont);
    if (!mark) return nullptr;
    mark->setPosition(35, row.height * 0.44f);
    mark->setScale(2.6f);
    return mark;
}

}  // namespace shop_panel
