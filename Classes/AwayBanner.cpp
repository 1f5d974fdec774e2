#include "AwayBanner.h"

#include <cstdio>

#include "GameConstants.h"
#include "LocalizedString.h"
#include "NumberNotation.h"
#include "ScaleLabelBMFont.h"
#include "engine/actions/Action.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"

namespace {

constexpr const char* kSettingKey = "AwaySummary";
// Air around the text inside the dark strip.
constexpr float kPadding = 4.f;
// The longest gold text shown in full in the automatic notation.
constexpr std::size_t kFullGoldChars = 15;

// The localized text is itself the format and must take its values as long long. A text with one
// placeholder leaves b unread, and a result over 127 bytes is cut.
std::string format(const char* key, long long a, long long b = 0) {
    char text[128];
    std::snprintf(text, sizeof text, LocalizedString(key), a, b);
    return text;
}

// Keeps the two largest units and rounds down: 7,980 s is 133 minutes, so 2 h 13 min; 93,600 s is
// 1,560 minutes, so 1 day and 1,560 / 60 % 24 = 2 hours.
std::string duration(long long seconds) {
    const long long minutes = seconds / 60;
    if (minutes < 60) return format("AWAY_MINUTES", minutes);
    constexpr long long kMinutesPerDay = 24LL * 60;
    if (minutes < kMinutesPerDay) return format("AWAY_HOURS_MINUTES", minutes / 60, minutes % 60);
    return format("AWAY_DAYS_HOURS", minutes / kMinutesPerDay, minutes / 60 % 24);
}

}  // namespace

bool AwayBanner::isOn() {
    // Anything stored other than "off" counts as on.
    return engine::UserDefault::getInstance().getStringForKey(kSettingKey, "on") != "off";
}

void AwayBanner::setOn(bool on) {
    engine::UserDefault::getInstance().setStringForKey(kSettingKey, on ? "on" : "off");
}

std::string AwayBanner::text(const AwayCredit& credit) {
    char head[256];
    std::snprintf(head, sizeof head, LocalizedString("AWAY_SUMMARY"),
                  duration(credit.seconds).c_str());
    std::string line = head;
    // The gold arrives as monsters to tap, not in the counter: say so.
    if (credit.gold != "0") {
        const std::string gold = number_notation::fitting(credit.gold, kFullGoldChars);
        std::snprintf(head, sizeof head, LocalizedString("AWAY_GOLD"), gold.c_str());
        line += head;
    }
    if (credit.hearts == 1) line += LocalizedString("AWAY_ONE_HEART");
    if (credit.hearts > 1) line += format("AWAY_HEARTS", credit.hearts);
    return line;
}

AwayBanner* AwayBanner::create(const std::string& text, float width) {
    return engine::createAutoreleased<AwayBanner>(text, width);
}

bool AwayBanner::init(const std::string& text, float width) {
    if (!Node::init()) return false;
    // At the size of every other text, wrapped to the strip's width.
    auto* label = ScaleLabelBMFont::create(text, kMainFont, width - 3 * kPadding, 1.f);
    if (!label) return false;
    label->setWidth(width - 3 * kPadding);
    label->setAlignment(engine::TextAlignment::Center);
    const float height = label->getContentSize().height + 2 * kPadding;
    setContentSize({width, height});
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    if (auto* backdrop = engine::LayerColor::create({0, 0, 0, 150}, width, height))
        addChild(backdrop, 0);
    label->setPosition(width * 0.5f, height * 0.5f);
    addChild(label, 1, kTagLabel);
    fadeOut(kShowSeconds);
    return true;
}

void AwayBanner::dismiss() {
    // A second tap must not start the fade over.
    if (dismissed_) return;
    dismissed_ = true;
    // Drops the waiting sequence, so only the new one removes the node.
    stopAllActions();
    fadeOut(0.f);
}

void AwayBanner::fadeOut(float delay) {
    runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                       engine::FadeOut::create(kFadeSeconds),
                                       engine::RemoveSelf::create()));
}
