/*
 * Builds a titled panel and switches it between a grid of cells and the description of one cell. A
 * subclass calls initGrid, which sets up the fixed parts and then the first grid from the
 * subclass's cellCount and createCell. Presses go to the subclass's pressChoiceBtn.
 * installChoiceBtn and beginDescription each clear the old view before adding their own, and set
 * isChoice_, which decides what the close button does next.
 */
#include "PictureGridLayer.h"

#include "GameConstants.h"
#include "MenuScreenParts.h"
#include "SettingLayer.h"
#include "engine/render/LabelBMFont.h"
#include "engine/ui/Menu.h"
#include "framework/HxTrackerLauncher.h"

using namespace menu_screen;

namespace {
constexpr float kPictureY = 0.7f;
}  // namespace

bool PictureGridLayer::initGrid(const char* titleKey, std::string viewName) {
    if (!Layer::init()) return false;
    viewName_ = std::move(viewName);
    viewingId_ = 0;
    isChoice_ = true;
    const float panelHeight = pictureSize("Box_SettingBox.png").height;
    addPanel(this, "Box_SettingBox.png", win().height - panelHeight * 0.5f, 1, kTagPanel);
    addTitle(this, titleKey, 1, kTagTitle);
    engine::Menu* close = engine::Menu::create();
    close->setPosition(0, 0);
    if (auto* item = createCloseItem([this](engine::MenuItem* i) { pressCloseBtn(i); }))
        close->addChild(item);
    addChild(close, 1, kTagCloseMenu);
    // Calls the subclass's virtual methods, so whatever they read must be ready before initGrid is
    // called.
    installChoiceBtn();
    return true;
}

// Removes by both tags, so callers needn't know which view is up; the title, panel and close menu
// stay.
void PictureGridLayer::clearView() {
    removeChildByTag(kTagDescription);
    removeChildByTag(kTagGridMenu);
}

void PictureGridLayer::installChoiceBtn() {
    clearView();
    isChoice_ = true;
    engine::Menu* grid = engine::Menu::create();
    grid->setPosition(0, 0);
    auto press = [this](engine::MenuItem* item) { pressChoiceBtn(item); };
    const int n = cellCount();
    // Sized for the full count, including places that createCell may leave empty.
    const float scale = gridScaleToFit(n);
    for (int i = 0; i < n; ++i) {
        engine::MenuItem* cell = createCell(i, press);
        // Positions follow `i`, so a missing cell leaves a gap and the later ones don't move up.
        if (!cell) continue;
        cell->setScale(scale);
        cell->setPosition(gridCellPosition(i, scale));
        grid->addChild(cell, 1, kTagItem);
    }
    addChild(grid, 1, kTagGridMenu);
}

engine::Node* PictureGridLayer::beginDescription(int id) {
    clearView();
    // Keeps its value after the return to the grid; isChoice_ tells whether a description is open.
    viewingId_ = id;
    isChoice_ = false;
    engine::Node* container = engine::Node::create();
    addChild(container, 1, kTagDescription);
    return container;
}

void PictureGridLayer::addToDescription(engine::Node* container, engine::Node* part, float fx,
                                        float fy) {
    // Takes the null of a label that could not be created, so one failed part doesn't stop the
    // rest of the description.
    if (!part) return;
    part->setPosition(win().width * fx, win().height * fy);
    container->addChild(part, 1, kTagItem);
}

void PictureGridLayer::addDescriptionLabel(engine::Node* container, const std::string& text,
                                           float fy) {
    addToDescription(container, engine::LabelBMFont::create(text, kMainFont), 0.5f, fy);
}

void PictureGridLayer::addDescriptionPicture(engine::Node* container, engine::Sprite* picture,
                                             float scale) {
    // Tested here as well, since the scale is set before addToDescription makes its own test.
    if (!picture) return;
    picture->setScale(scale);
    addToDescription(container, picture, 0.5f, kPictureY);
}

void PictureGridLayer::pressCloseBtn(engine::MenuItem*) {
    playEffect(kButtonSound);
    if (!isChoice_) {
        installChoiceBtn();
        return;
    }
    // Must come before the removal, after which getParent would no longer find the settings menu.
    // Under another kind of parent the layer is just removed.
    if (auto* settings = dynamic_cast<SettingLayer*>(getParent())) settings->setControll(true);
    removeFromParent();
}

void PictureGridLayer::setControll(bool enabled) {
    setMenuEnabled(this, kTagGridMenu, enabled);
    // In the grid view there is no description, so the helper gets a null parent here and has to
    // accept it.
    setMenuEnabled(getChildByTag(kTagDescription), kTagDescriptionMenu, enabled);
    setMenuEnabled(this, kTagCloseMenu, enabled);
}

void PictureGridLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    HxTrackerLauncher::trackLog("ContentView", viewName_);
}
