/*
 * Builds a modal panel from engine nodes: a dimmed layer the size of the window, a centred box,
 * its text and a row of buttons. init must succeed before attach puts the panel on the top layer.
 * Each button's callback moves from the Button list into its menu item, which then owns it.
 */
#include "host/desktop/HostPanel.h"

#include "engine/render/LabelBMFont.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "host/desktop/TopLayer.h"

namespace host {
namespace {

constexpr engine::Color4B kDim{0, 0, 0, 180};
constexpr engine::Color4B kBox{40, 44, 64, 255};
constexpr engine::Color4B kButton{90, 120, 200, 255};
constexpr engine::Color4B kButtonPressed{60, 80, 140, 255};
constexpr float kBoxWidth = 280.f;
constexpr float kBoxHeight = 200.f;
constexpr float kButtonWidth = 100.f;
constexpr float kButtonHeight = 36.f;
constexpr float kButtonGap = 20.f;

engine::MenuItem* makeButton(const std::string& caption, const std::string& font,
                             std::function<void()> pressed) {
    auto* normal = engine::LayerColor::create(kButton, kButtonWidth, kButtonHeight);
    auto* selected = engine::LayerColor::create(kButtonPressed, kButtonWidth, kButtonHeight);
    auto* item = engine::MenuItemSprite::create(
        normal, selected, nullptr,
        [pressed = std::move(pressed)](engine::MenuItem*) { pressed(); });
    if (!item) return nullptr;
    // Without a label the button still works, only blank.
    if (auto* label = engine::LabelBMFont::create(caption, font)) {
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition(kButtonWidth * 0.5f, kButtonHeight * 0.5f);
        item->addChild(label, 1);
    }
    return item;
}

}  // namespace

bool HostPanel::init(const std::string& text, const std::string& font,
                     std::vector<Button> buttons) {
    const engine::Size win = engine::Director::getInstance().getWinSize();
    if (!LayerColor::init(kDim, win.width, win.height)) return false;
    // A lower number is asked first, so the panel comes before the game's own touch handlers, and
    // swallowing stops the touch from going on to them.
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);

    auto* box = engine::LayerColor::create(kBox, kBoxWidth, kBoxHeight);
    // Centres the box by its lower left corner: in a window 480 wide it starts at (480 - 280) / 2
    // = 100.
    box->setPosition((win.width - kBoxWidth) * 0.5f, (win.height - kBoxHeight) * 0.5f);
    addChild(box, 1, kBoxTag);
    // The wrap width of 260 leaves a margin of 10 on each side of the box.
    if (auto* label = engine::LabelBMFont::create(text, font, kBoxWidth - 20.f,
                                                  engine::TextAlignment::Center)) {
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition(kBoxWidth * 0.5f, kBoxHeight * 0.6f);
        box->addChild(label, 1, kTextTag);
    }
    addButtons(box, font, std::move(buttons));
    return true;
}

void HostPanel::addButtons(engine::Node* box, const std::string& font,
                           std::vector<Button> buttons) {
    auto* menu = engine::Menu::create();
    // With the menu at the box's origin, the button positions below are box coordinates.
    menu->setPosition(0, 0);
    // One lower than the panel, which takes every touch it is offered; at the same or a later
    // priority the buttons might never get theirs.
    menu->setTouchPriority(kTouchPriority - 1);
    const float count = static_cast<float>(buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        engine::MenuItem* item =
            makeButton(buttons[i].caption, font, std::move(buttons[i].pressed));
        // A button that could not be made leaves a gap, and the others keep their places and tags.
        if (!item) continue;
        // Spreads the row evenly about the middle of the box. Two buttons get offsets -0.5 and
        // 0.5, so x is 140 - 60 = 80 and 140 + 60 = 200. Three buttons would span 340, more than
        // the box's 280.
        const float offset = static_cast<float>(i) - (count - 1.f) * 0.5f;
        item->setPosition(kBoxWidth * 0.5f + offset * (kButtonWidth + kButtonGap), kButtonHeight);
        menu->addChild(item, 1, kFirstButtonTag + static_cast<int>(i));
    }
    box->addChild(menu, 2, kMenuTag);
}

bool HostPanel::attach(const char* what) {
    engine::Node* target = topLayer(what);
    if (!target) return false;
    // The high z-order draws the panel over its siblings in the top layer.
    target->addChild(this, kZOrder);
    return true;
}

}  // namespace host
