/*
 * Supplies the layout arithmetic and ready-made nodes for the settings screens. Sizes are measured
 * from the pictures and the window at the time of the call, so nothing is stored between calls.
 * The grid works in two steps: gridScaleToFit gives a scale for the number of cells, and that same
 * scale must then go to gridCellPosition and to the cells drawn there.
 */
#include "MenuScreenParts.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "LocalizedString.h"
#include "engine/platform/Audio.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"

namespace menu_screen {

namespace {
constexpr float kTitleFromTop = 15.f;
constexpr float kCloseY = 90.f;
constexpr float kGridLeft = 4.f;
constexpr int kGridColumns = 4;
constexpr float kGridGap = 2.f;
constexpr const char* kClosePicture = "Box_CloseBtn.png";
}  // namespace

engine::Size win() {
    return engine::Director::getInstance().getWinSize();
}

void playEffect(const char* file) {
    engine::AudioEngine::getInstance().playEffect(file);
}

// Text beyond 511 characters is cut off, since the buffer also holds the terminator.
std::string format(const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    return text;
}

// Measures by loading the picture through the texture cache. Callers that divide by the result
// must allow for zero, as gridScaleToFit does.
engine::Size pictureSize(const char* file) {
    engine::Texture* texture = engine::TextureCache::getInstance().addImage(file);
    return texture ? texture->getContentSize() : engine::Size{};
}

engine::Sprite* addPanel(engine::Node* parent, const char* file, float centreY, int zOrder,
                         int tag) {
    engine::Sprite* panel = engine::Sprite::create(file);
    if (!panel) return nullptr;
    panel->setPosition(win().width * 0.5f, centreY);
    parent->addChild(panel, zOrder, tag);
    return panel;
}

void addTitle(engine::Node* parent, const char* key, int zOrder, int tag) {
    engine::LabelBMFont* title = engine::LabelBMFont::create(LocalizedString(key), kFont);
    if (!title) return;
    title->setPosition(win().width * 0.5f, win().height - kTitleFromTop);
    parent->addChild(title, zOrder, tag);
}

engine::MenuItemImage* createCloseItem(engine::MenuCallback press) {
    auto* item =
        engine::MenuItemImage::create("Box_CloseBtn.png", "Box_CloseBtn.png", "", std::move(press));
    if (!item) return nullptr;
    item->getSelectedImage()->setOpacity(kPressedOpacity);
    item->setPosition(win().width * 0.5f, kCloseY);
    if (auto* label = engine::LabelBMFont::create(LocalizedString("MENU_CLOSE"), kFont)) {
        const engine::Size size = item->getContentSize();
        // The label is a child of the button, so this is the middle of the button, not of the
        // window.
        label->setPosition(size.width * 0.5f, size.height * 0.5f);
        item->addChild(label, 1);
    }
    return item;
}

float gridScaleToFit(int cells) {
    const float cellHeight = pictureSize(kCellPicture).height;
    // Rounds up to whole rows: 10 cells give 13 / 4 = 3.
    const int rows = (cells + kGridColumns - 1) / kGridColumns;
    // No cells or no cell picture would mean a useless or zero divisor below, so full size is
    // returned.
    if (rows == 0 || cellHeight <= 0.f) return 1.f;
    // Lowest height the grid may reach. With a close picture 40 high this is 90 + 20 + 2 = 112. In
    // a window 480 high, 20 cells of height 80 make 5 rows and 368 / 440, about 0.84; 4 rows give
    // 368 / 360, which is capped at 1.
    const float closeTop = kCloseY + pictureSize(kClosePicture).height * 0.5f + kGridGap;
    // The top row's centre is one cell below the window's top edge, so the
    // grid's bottom edge lies (rows + 0.5) cells down.
    const float fit = (win().height - closeTop) / ((rows + 0.5f) * cellHeight);
    return std::min(1.f, fit);
}

// Indexes start at 0 and run along the rows. With 80 x 80 cells in a window 480 high, index 5 is
// column 1, row 1, centred at (124, 320). At scale 0.5 the left edge moves from 4 to 84, and the
// grid's middle stays at 164.
engine::Vec2 gridCellPosition(int index, float scale) {
    const engine::Size picture = pictureSize(kCellPicture);
    const engine::Size cell{picture.width * scale, picture.height * scale};
    const int column = index % kGridColumns;
    const int row = index / kGridColumns;
    // A shrunk grid stays centred where the full-size one would be.
    const float left = kGridLeft + (picture.width - cell.width) * kGridColumns * 0.5f;
    return {column * cell.width + cell.width * 0.5f + left, win().height - (row + 1) * cell.height};
}

void setMenuEnabled(engine::Node* parent, int tag, bool enabled) {
    if (!parent) return;
    // A missing node or one that is not a menu is passed over, so callers need not check that the
    // menu exists.
    if (auto* menu = dynamic_cast<engine::Menu*>(parent->getChildByTag(tag)))
        menu->setEnabled(enabled);
}

}  // namespace menu_screen
