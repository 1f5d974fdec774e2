#include "HeartMeter.h"

#include <algorithm>
#include <cstdio>

#include "DataKeeper.h"
#include "GameCalculator.h"
#include "GameConstants.h"
#include "ScaleLabelBMFont.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"

namespace {
constexpr const char* kFullHeart = "Icon_Heart_1.png";
constexpr const char* kEmptyHeart = "Icon_Heart_0.png";
constexpr float kSpendSeconds = 0.6f;

// Gives the countdown's offset a width; 0 when the texture cannot be loaded, which puts the label
// at x = 3.
float emptyHeartWidth() {
    engine::Texture* texture = engine::TextureCache::getInstance().addImage(kEmptyHeart);
    return texture ? texture->getContentSize().width : 0.f;
}
}  // namespace

HeartMeter* HeartMeter::create() {
    return engine::createAutoreleased<HeartMeter>();
}

bool HeartMeter::init() {
    if (!Node::init()) return false;
    installHeart();
    scheduleStart();
    return true;
}

// Removes the old nodes by tag first, so it can run repeatedly without stacking hearts or labels.
// The new label stays blank until updateTimeLbl() fills it.
void HeartMeter::installHeart() {
    for (int i = 0; i < kHeartMax; ++i) removeChildByTag(kFirstHeartTag + i);
    removeChildByTag(kCountdownTag);
    long long hearts = DataKeeper::getInstance()->getHeart();
    for (int i = 0; i < kHeartMax; ++i) {
        engine::Sprite* heart = engine::Sprite::create(i < hearts ? kFullHeart : kEmptyHeart);
        if (!heart) continue;
        heart->setPosition(heart->getContentSize().width * 1.1f * i, 0);
        addChild(heart, 2, kFirstHeartTag + i);
    }
    if (auto* countdown = ScaleLabelBMFont::create("", kMainFont, 90.f, 1.f)) {
        countdown->setAnchorPoint({0.f, 0.5f});
        countdown->setPosition(3.f + emptyHeartWidth() * 1.1f * kHeartMax, 0);
        addChild(countdown, 1, kCountdownTag);
    }
}

void HeartMeter::scheduleStart() {
    updateTimeLbl();
    scheduleUpdate();
}

void HeartMeter::scheduleStop() {
    unscheduleAllCallbacks();
}

void HeartMeter::update(float) {
    // Tests for a different second, not a later one, so a clock set back also refreshes the label.
    if (GameCalculator::nowSeconds() != shownSecond_) updateTimeLbl();
}

void HeartMeter::updateTimeLbl() {
    DataKeeper* keeper = DataKeeper::getInstance();
    const long long now = GameCalculator::nowSeconds();
    shownSecond_ = now;
    const long long recoverTime = keeper->getRecoverTime();
    const long long remaining = recoverTime - now;
    if (recoverTime != 0 && keeper->getHeart() < kHeartMax) {
        const long long hoursToGo =
            remaining <= 0 ? 0 : (remaining + kSecondsPerHeart - 1) / kSecondsPerHeart;
        const long long due = std::max(0LL, kHeartMax - hoursToGo);
        if (keeper->getHeart() < due) {
            keeper->setHeart(due);
            if (due >= kHeartMax) keeper->setRecoverTime(0);
            installHeart();
        }
    }
    long long left = 0;
    if (keeper->getRecoverTime() != 0 && keeper->getHeart() < kHeartMax)
        left = remaining % kSecondsPerHeart;
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld", left / 60, left % 60);
    // Laid out again only when the text changes (with full hearts it never does).
    auto* countdown = static_cast<ScaleLabelBMFont*>(getChildByTag(kCountdownTag));
    if (countdown && countdown->getString() != text) countdown->setString(text);
}

float HeartMeter::consumeHeart() {
    DataKeeper* keeper = DataKeeper::getInstance();
    long long hearts = keeper->getHeart();
    if (hearts <= 0) {
        engine::log("HeartMeter: no heart to spend");
        return 0.f;
    }
    scheduleStop();
    if (engine::Node* heart = getChildByTag(static_cast<int>(hearts) + kFirstHeartTag - 1)) {
        if (engine::Sprite* spent = engine::Sprite::create(kEmptyHeart)) {
            spent->setPosition(heart->getPosition());
            addChild(spent, 1, kSpentHeartTag);
        }
        heart->runAction(engine::Spawn::create(engine::MoveBy::create(kSpendSeconds, {0, 10}),
                                               engine::FadeOut::create(kSpendSeconds)));
    }
    keeper->setHeart(hearts - 1);
    const long now = GameCalculator::nowSeconds();
    // A deadline set while the clock ran ahead would hold the hearts back for as long.
    const long recoverTime =
        keeper->getRecoverTime() != 0
            ? GameCalculator::recoverTimeWithin(keeper->getRecoverTime(), hearts, now)
            : now;
    keeper->setRecoverTime(recoverTime + kSecondsPerHeart);
    return kSpendSeconds;
}
