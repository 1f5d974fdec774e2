/*
 * Drives the hero's animations and the label with the level. The walk, the fever spin and the spin
 * of a level-up share one action tag, so a single stop ends whichever is running, while hops have
 * no tag and run alongside. isFever_ outlasts the level-up show and tells levelUpAfter which loop
 * to resume; setting it through its setter starts no animation.
 */
#include "Player.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "DataKeeper.h"
#include "GameConstants.h"
#include "ScaleLabelBMFont.h"
#include "engine/actions/Action.h"
#include "engine/render/Animation.h"

namespace {
using Pose = std::pair<int, int>;  // (pose, direction)

std::string frameName(int pose, int direction) {
    char name[32];
    std::snprintf(name, sizeof name, "Player_%d_%d.png", pose, direction);
    return name;
}

engine::Action* animationOf(const std::vector<Pose>& poses, float delay) {
    std::vector<engine::SpriteFrame*> frames;
    frames.reserve(poses.size());
    auto& cache = engine::SpriteFrameCache::getInstance();
    for (auto [pose, direction] : poses) {
        frames.push_back(cache.getSpriteFrameByName(frameName(pose, direction)));
    }
    return engine::Animate::create(engine::Animation::create(frames, delay));
}

// The old loop is stopped first: the new one has the same tag, and two loops at once would fight
// over the sprite's frame.
void runLoop(engine::Node* node, engine::Action* body) {
    node->stopActionByTag(Player::kLoopActionTag);
    engine::Action* loop = engine::RepeatForever::create(body);
    loop->setTag(Player::kLoopActionTag);
    node->runAction(loop);
}

// The two moves are relative and add up to zero, so a chain of hops ends at the height where it
// began.
engine::Action* hop() {
    return engine::Sequence::create(engine::MoveBy::create(0.1f, {0, 3}),
                                    engine::MoveBy::create(0.1f, {0, -3}));
}

const std::vector<Pose> kSpin = {{1, 0}, {1, 1}, {1, 3}, {1, 2}};
}  // namespace

Player* Player::create(int unused, PlayerDirection direction, bool animate) {
    return engine::createAutoreleased<Player>(unused, direction, animate);
}

bool Player::init(int /*unused*/, PlayerDirection direction, bool animate) {
    diraction_ = direction;
    isFever_ = false;
    if (!initWithSpriteFrameName(frameName(1, direction))) return false;
    // Nearest-pixel sampling keeps the pixel art sharp when scaled. It is a setting of the
    // texture, so other sprites from the same sheet get it too.
    getTexture()->setAliasTexParameters();
    if (animate) animateStart();
    addLevelLabel();
    return true;
}

void Player::addLevelLabel() {
    const engine::Size& size = getContentSize();
    auto* label = ScaleLabelBMFont::create("", kMainFont, size.width, 0.7f);
    if (!label) return;
    label->setPosition(size.width * 0.5f, -size.height * 0.19f);
    addChild(label, 1, kLevelLabelTag);
    setLevelText("Lv. %lld");
}

// `format` must hold exactly one conversion, matching the type of the level. Without a label, as
// after levelLblRemove, the call does nothing, so levelUp still works.
void Player::setLevelText(const char* format) {
    auto* label = static_cast<ScaleLabelBMFont*>(getChildByTag(kLevelLabelTag));
    if (!label) return;
    char text[48];
    std::snprintf(text, sizeof text, format, DataKeeper::getInstance()->getLevel());
    label->setString(text);
}

void Player::showFrame(int pose, int direction) {
    setSpriteFrame(frameName(pose, direction));
}

void Player::animateStart() {
    // The direction is fixed when the loop is built; a later setdiraction shows only after the
    // next animateStart.
    int d = diraction_;
    runLoop(this, animationOf({{0, d}, {1, d}, {2, d}, {1, d}}, 0.4f));
}

void Player::animateStop() {
    stopActionByTag(kLoopActionTag);
}

void Player::feverStart() {
    isFever_ = true;
    runLoop(this, animationOf(kSpin, 0.1f));
}

void Player::feverStop() {
    isFever_ = false;
    showFrame(1, 3);
    animateStop();
    animateStart();
}

void Player::jump() {
    runAction(hop());
}

void Player::levelUp() {
    animateStop();
    setLevelText("Lv.%lld");
    // Two spins of four poses and a closing one make 9 frames, 0.9 s in all. The four hops take 4
    // x 0.2 = 0.8 s, so levelUpAfter comes in as the closing pose is due and ends the spin itself.
    std::vector<Pose> show = kSpin;
    show.insert(show.end(), kSpin.begin(), kSpin.end());
    show.push_back({1, 3});
    engine::Action* spin = animationOf(show, 0.1f);
    // Runs once, but carries the loop's tag so that a walk or fever started meanwhile replaces it.
    spin->setTag(kLoopActionTag);
    runAction(spin);
    runAction(engine::Sequence::create(hop(), hop(), hop(), hop(),
                                       engine::CallFunc::create([this] { levelUpAfter(); })));
}

void Player::levelUpAfter() {
    showFrame(1, 3);
    animateStop();
    if (isFever_) {
        feverStart();
    } else {
        animateStart();
    }
}

void Player::levelLblRemove() {
    removeChildByTag(kLevelLabelTag);
}
