#include "ScaleLabelBMFont.h"

#include "GameConstants.h"
#include "engine/platform/FileUtils.h"

namespace {
constexpr float kMinSqueeze = 0.7f;
}  // namespace

ScaleLabelBMFont* ScaleLabelBMFont::create(const std::string& text, const std::string& fntFile,
                                           float limitWidth, float currentScale) {
    return engine::createAutoreleased<ScaleLabelBMFont>(text, fntFile, limitWidth, currentScale);
}

bool ScaleLabelBMFont::init(const std::string& text, const std::string& fntFile, float limitWidth,
                            float currentScale) {
    // Stored first: the base init lays the text out through updateLabel().
    limitWidth_ = limitWidth;
    currentScale_ = currentScale;
    if (!initWithString(text, fntFile, 0.f, engine::TextAlignment::Left, {})) return false;
    // Sets both axes and so undoes a squeeze made during the layout above; fitting again restores
    // it.
    setScale(currentScale_);
    fitToLimit();
    return true;
}

void ScaleLabelBMFont::updateLabel() {
    LabelBMFont::updateLabel();
    fitToLimit();
}

void ScaleLabelBMFont::fitToLimit() {
    float width = getContentSize().width;
    if (limitWidth_ <= 0.f || width * currentScale_ <= limitWidth_) return;
    float squeezed = limitWidth_ / width;
    // Squeezed past 0.7 of its scale a text is hard to read: the smaller face
    // (when the pack has it) takes over, and squeezes less.
    if (squeezed < currentScale_ * kMinSqueeze && !usesSmallFont() &&
        !engine::FileUtils::getInstance().fullPathForFilename(kSmallFont).empty() &&
        setFntFile(kSmallFont))
        return;
    if (getScaleX() != squeezed) setScaleX(squeezed);
}

bool ScaleLabelBMFont::usesSmallFont() const {
    return getFont() && getFont()->getPath().find(kSmallFont) != std::string::npos;
}
