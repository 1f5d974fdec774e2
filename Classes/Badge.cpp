#include "Badge.h"

#include <string>

#include "GameConstants.h"
#include "ScaleLabelBMFont.h"

Badge* Badge::create(int count) {
    return engine::createAutoreleased<Badge>(count);
}

bool Badge::init(int count) {
    if (!initWithFile("Icon_Badge.png")) return false;
    cnt_ = count;
    const engine::Size& size = getContentSize();
    auto* label =
        ScaleLabelBMFont::create(std::to_string(count), kMainFont, size.width * 0.8f, 0.8f);
    if (label) {
        label->setPosition(size.width * 0.5f, size.height * 0.5f);
        addChild(label, 1, kCountTag);
    }
    return true;
}

void Badge::setCntLbl(int count) {
    cnt_ = count;
    // The goal check sets its badges every second, mostly to what they show.
    auto* label = static_cast<ScaleLabelBMFont*>(getChildByTag(kCountTag));
    if (const std::string text = std::to_string(count); label && label->getString() != text)
        label->setString(text);
    if (cnt_ == 0) removeFromParent();
}

void Badge::incrementCnt() {
    setCntLbl(cnt_ + 1);
}
