// A button made of one picture with a text on it, squeezed to 90 % of the
// picture's width. Pressed it shows the picture at opacity 155, disabled
// tinted grey.
#pragma once

#include <string>

#include "engine/ui/MenuItemSprite.h"

class ScaleLabelBMFont;

class LabelOnBtn : public engine::MenuItemImage {
  public:
    static constexpr int kTagLabel = 3;

    // Null when the picture is missing.
    static LabelOnBtn* create(const std::string& picture, const std::string& text,
                              engine::MenuCallback press);
    LabelOnBtn() = default;

    using MenuItemImage::init;
    bool init(const std::string& picture, const std::string& text, engine::MenuCallback press) {
        return initWithTarget(picture, text, std::move(press));
    }
    virtual bool initWithTarget(const std::string& picture, const std::string& text,
                                engine::MenuCallback press);
    virtual ScaleLabelBMFont* getlbl() const { return lbl_; }
    virtual void setlbl(ScaleLabelBMFont* label) { lbl_ = label; }
    void setString(const std::string& text);

  private:
    ScaleLabelBMFont* lbl_ = nullptr;  // a child of this button
};
