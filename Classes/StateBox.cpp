#include "StateBox.h"

#include "CentredHitTest.h"
#include "DataKeeper.h"
#include "GameConstants.h"
#include "LocalizedString.h"
#include "NumLbl.h"
#include "NumberNotation.h"
#include "ScaleLabelBMFont.h"
#include "engine/scene/Scene.h"

namespace {
const char* titleKey(StateBoxVer ver) {
    switch (ver) {
        case kStateBoxVerTotalExp:
            return "STATE_TITLE_TOTAL_EXP";
        case kStateBoxVerTotalEarn:
            return "STATE_TITLE_TOTAL_EARN";
        case kStateBoxVerExp:
            break;
    }
    // The plain view leaves the switch by break, so it shares this return with a value outside the
    // enum; valueOf() is built the same way.
    return "STATE_TITLE_EXP";
}

std::string valueOf(StateBoxVer ver) {
    DataKeeper* keeper = DataKeeper::getInstance();
    switch (ver) {
        case kStateBoxVerTotalExp:
            return keeper->getTotalExp();
        case kStateBoxVerTotalEarn:
            return keeper->getTotalEarn();
        case kStateBoxVerExp:
            break;
    }
    return keeper->getExp();
}
}  // namespace

StateBox* StateBox::create(StateBoxVer ver) {
    return engine::createAutoreleased<StateBox>(ver);
}

bool StateBox::init(StateBoxVer ver) {
    if (!initWithFile("Box_GameStateBox.png")) return false;
    ver_ = ver;
    const engine::Size& size = getContentSize();
    if (auto* number = NumLbl::create()) {
        number->setLimitWidth(size.width * 0.94f);
        number->setAnchorPoint({1.f, 0.5f});
        number->setPosition(size.width * 0.96f, size.height * 0.4f);
        addChild(number, 1, kNumberTag);
    }
    if (auto* title = ScaleLabelBMFont::create("", kMainFont, size.width, 0.6f)) {
        title->setAnchorPoint({0.f, 0.5f});
        title->setPosition(size.width * 0.02f, size.height * 0.8f);
        addChild(title, 1, kTitleTag);
        showTitle();
    }
    addEarnStrip();
    return true;
}

void StateBox::addEarnStrip() {
    const engine::Size& size = getContentSize();
    const float width = size.width * 0.5f;
    auto* strip = engine::LayerColor::create({40, 24, 16, 220}, width, kEarnStripHeight);
    NumLbl* earn = NumLbl::create();
    if (!strip || !earn) return;
    strip->setPosition(size.width * 0.97f - width, -kEarnStripHeight);
    addChild(strip, 0, kEarnStripTag);
    earn->setCurrentScale(0.7f);
    earn->setScale(0.7f);
    earn->setLimitWidth(width - 8.f);
    earn->setAnchorPoint({1.f, 0.5f});
    earn->setPosition(width - 4.f, kEarnStripHeight * 0.5f);
    strip->addChild(earn, 1, kEarnTag);
}

void StateBox::updateEarnLbl(const std::string& totalEarn) {
    engine::Node* strip = getChildByTag(kEarnStripTag);
    auto* earn = strip ? static_cast<NumLbl*>(strip->getChildByTag(kEarnTag)) : nullptr;
    // Keyed by the notation too: the player may switch it in the settings.
    const std::string key =
        std::to_string(static_cast<int>(number_notation::stored())) + ":" + totalEarn;
    if (!earn || key == shownEarn_) return;
    shownEarn_ = key;
    earn->setStr(totalEarn, "+", LocalizedString("GAIN_PER_TICK_SUFFIX"));
}

void StateBox::showTitle() {
    if (auto* title = static_cast<ScaleLabelBMFont*>(getChildByTag(kTitleTag))) {
        title->setString(LocalizedString(titleKey(ver_)));
    }
}

void StateBox::updateExpLdl(const std::string& number) {
    if (auto* label = static_cast<NumLbl*>(getChildByTag(kNumberTag))) {
        label->setStr(number, "", " Gold");
    }
}

bool StateBox::checkTouched(engine::Vec2 point) {
    if (!centredRectContains(*this, point)) return false;
    touched();
    return true;
}

void StateBox::touched() {
    // The modulus closes the cycle: from view 2, (2 + 1) % 3 gives 0. It relies on the enum values
    // running 0, 1, 2 without gaps, and ver_ must change before the two calls below read it.
    ver_ = static_cast<StateBoxVer>((ver_ + 1) % 3);
    updateExpLdl(valueOf(ver_));
    showTitle();
}
