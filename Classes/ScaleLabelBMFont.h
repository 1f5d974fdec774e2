// A bitmap-font label that squeezes itself horizontally to fit a width.
//
// The label is drawn at a uniform `currentScale`; whenever a layout makes it
// wider on screen than `limitWidth`, its horizontal scale alone becomes
// limitWidth / content width, so the text keeps its height. A text that fits
// leaves the scale as it is (a squeezed label stays squeezed). A text that
// would be squeezed below 0.7 of the scale changes to the smaller face
// first. A limit of 0 or less means no limit.
#pragma once

#include <string>

#include "engine/render/LabelBMFont.h"

class ScaleLabelBMFont : public engine::LabelBMFont {
  public:
    // Null (logged by the engine) when the font cannot be loaded.
    static ScaleLabelBMFont* create(const std::string& text, const std::string& fntFile,
                                    float limitWidth, float currentScale);
    ScaleLabelBMFont() = default;
    ~ScaleLabelBMFont() override = default;

    void updateLabel() override;
    virtual bool init(const std::string& text, const std::string& fntFile, float limitWidth,
                      float currentScale);
    virtual float getLimitWidth() const { return limitWidth_; }
    virtual void setLimitWidth(float width) { limitWidth_ = width; }
    virtual float getCurrentScale() const { return currentScale_; }
    virtual void setCurrentScale(float scale) { currentScale_ = scale; }

  private:
    void fitToLimit();
    bool usesSmallFont() const;

    float limitWidth_ = 0.f;
    float currentScale_ = 1.f;
};
