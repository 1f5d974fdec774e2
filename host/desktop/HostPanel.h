// The desktop host's own modal panels (store confirmation, leaderboard): a
// dimmed full-screen layer over the running scene with a box of text and a
// row of plain buttons, drawn with engine nodes only.
//
// The panel takes every touch before the game's menus, scroll lists and
// alerts (priority kTouchPriority, its buttons one lower) and the back key,
// so nothing under it reacts while it is up. Subclasses add the text and the
// buttons, then call attach() to put the panel on the running scene.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace host {

class HostPanel : public engine::LayerColor {
  public:
    static constexpr int kZOrder = 100000;
    static constexpr int kTouchPriority = -100000;
    static constexpr int kBoxTag = 1;
    static constexpr int kTextTag = 2;
    static constexpr int kMenuTag = 3;

    struct Button {
        std::string caption;
        std::function<void()> pressed;
    };

    // The box holds `text` (lines may wrap) and the buttons, left to right;
    // button i gets tag kFirstButtonTag + i in the menu.
    static constexpr int kFirstButtonTag = 10;
    bool init(const std::string& text, const std::string& font, std::vector<Button> buttons);

    bool onTouchBegan(engine::Touch*) override { return true; }
    void keyBackClicked() override {}

  protected:
    // Adds the panel to the running scene's top layer; false (logged) when
    // no scene runs.
    bool attach(const char* what);

  private:
    void addButtons(engine::Node* box, const std::string& font, std::vector<Button> buttons);
};

}  // namespace host
