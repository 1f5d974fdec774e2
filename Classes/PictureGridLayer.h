// The shape the magic menu and the picture book share: a full-window panel
// with a title, a close button and two views - a grid of cells in four
// columns, and the description of one cell.
//
// Children: 1 title, 2 panel, 3 grid menu (grid view), 4 close menu,
// 6 description container (description view); a description's own button
// menu, if it has one, is tag 5 in the container. The close button goes back
// to the grid from a description, and from the grid gives control back to
// the settings menu and removes the layer.
//
// A subclass supplies the cells and the description and calls initGrid from
// its init.
#pragma once

#include <string>

#include "BackKeyScreen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItem.h"

class PictureGridLayer : public engine::Layer, public BackKeyScreen {
  public:
    enum Tag {
        kTagTitle = 1,
        kTagPanel = 2,
        kTagGridMenu = 3,
        kTagCloseMenu = 4,
        kTagDescriptionMenu = 5,
        kTagDescription = 6,
    };
    engine::MenuItem* backKeyItem() const override { return lastItemOf(this, {kTagCloseMenu}); }
    // Tag of every cell in the grid and every part of a description.
    static constexpr int kTagItem = 1;

    virtual int getViewingId() const { return viewingId_; }
    virtual void setViewingId(int id) { viewingId_ = id; }
    virtual bool getIsChoice() const { return isChoice_; }
    virtual void setIsChoice(bool choice) { isChoice_ = choice; }

    void installChoiceBtn();
    virtual void installDescription(int id) = 0;
    void pressCloseBtn(engine::MenuItem* item);
    // The grid menu, the description's button menu and the close menu.
    void setControll(bool enabled);
    void onEnterTransitionDidFinish() override;

  protected:
    bool initGrid(const char* titleKey, std::string viewName);
    virtual int cellCount() const = 0;
    // Cell `index`, pressing `press`; null to leave the place empty.
    virtual engine::MenuItem* createCell(int index, engine::MenuCallback press) = 0;
    virtual void pressChoiceBtn(engine::MenuItem* item) = 0;
    // Clears the current view and starts the description of `id`: returns the
    // new, empty container.
    engine::Node* beginDescription(int id);
    // A description part at (window width x fx, window height x fy).
    void addToDescription(engine::Node* container, engine::Node* part, float fx, float fy);
    void addDescriptionLabel(engine::Node* container, const std::string& text, float fy);
    void addDescriptionPicture(engine::Node* container, engine::Sprite* picture, float scale);

  private:
    void clearView();

    int viewingId_ = 0;
    bool isChoice_ = true;
    std::string viewName_;
};
