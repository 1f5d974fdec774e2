#include "HeartMeter.h"

#include <cstdio>

#include "DataKeeper.h"
#include "GameCalculator.h"
#include "ScaleLabelBMFont.h"
#include "engine/actions/Action.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"

namespace {
constexpr const char* kFullHeart = "Icon_Heart_1.png";
constexpr const char* kEmptyHeart = "Icon_Heart_0.png";
constexpr const char* kTimerKey = "heartCountdown";
constexpr float kSpendSeconds = 0.6f;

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
    if (auto* countdown = ScaleLabelBMFont::create("", "LevelUp.fnt", 90.f, 1.f)) {
        countdown->setAnchorPoint({0.f, 0.5f});
        countdown->setPosition(3.f + emptyHeartWidth() * 1.1f * kHeartMax, 0);
        addChild(countdown, 1, kCountdownTag);
    }
}

void HeartMeter::scheduleStart() {
    updateTimeLbl();
    schedule(kTimerKey, 1.f, [this](float) { updateTimeLbl(); });
}

void HeartMeter::scheduleStop() {
    unscheduleAllCallbacks();
}

void HeartMeter::updateTimeLbl() {
    DataKeeper* keeper = DataKeeper::getInstance();
    auto* countdown = static_cast<ScaleLabelBMFont*>(getChildByTag(kCountdownTag));
    char text[48];
    long long recoverTime = keeper->getRecoverTime();
    if (recoverTime == 0 || keeper->getHeart() >= kHeartMax) {
        std::snprintf(text, sizeof text, "%d:%d", 0, 0);
        if (countdown) countdown->setString(text);
        return;
    }
    long long left = (recoverTime - engine::Clock::now()) % kSecondsPerHeart;
    std::snprintf(text, sizeof text, "%lld:%lld", left / 60, left % 60);
    if (countdown) countdown->setString(text);
    if (left != 0) return;
    keeper->setHeart(keeper->getHeart() + 1);
    if (keeper->getHeart() >= kHeartMax) keeper->setRecoverTime(0);
    installHeart();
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
    long recoverTime = keeper->getRecoverTime();
    long now = GameCalculator::seenNow();  // a clock set back must not bring it sooner
    keeper->setRecoverTime((recoverTime != 0 ? recoverTime : now) + kSecondsPerHeart);
    return kSpendSeconds;
}
