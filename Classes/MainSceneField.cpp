#include "AchievementManager.h"
#include "AwayBanner.h"
#include "BigMonster.h"
#include "DataKeeper.h"
#include "GameCalculator.h"
#include "GameConstants.h"
#include "HxEffect/EffectManager.h"
#include "MainScene.h"
#include "Monster.h"
#include "Player.h"
#include "PresentBox.h"
#include "StateBox.h"
#include "TapGainLabels.h"
#include "engine/actions/Action.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/platform/Audio.h"
#include "framework/HxAdLauncher.h"

// The field's income loop: advents, taps and their payment, the present box
// and fusion.

using engine::Vec2;
using BigInt = GameCalculator::BigInt;

namespace {

constexpr float kAdventInterval = 5.0f;
// Seconds; adventPresentCheck() counts in whole seconds, so its counter and its limit of 60 depend
// on this value.
constexpr float kPresentInterval = 1.0f;
// Past this many new monsters in one advent the rest of the budget feeds the
// big monster, so no budget can flood the field (the batch holds 1024) and an
// advent stays within a millisecond (a monster costs a few microseconds).
// Only top-kind monsters ever reach it: below the top, the greedy split makes
// fewer than a kind's carry + 1 of each kind.
constexpr long kMaxAdventMonsters = 200;

// A monster kind's earn; false when it cannot pay (zero or unreadable).
bool kindEarn(MonsterMaster* master, BigInt& earn) {
    earn = GameCalculator::toBigInt(master->getEarn());
    // Callers divide by the earn, so a kind with zero must be turned away here.
    if (earn > 0) return true;
    engine::log("MainScene: monster kind %d has no earn, skipped", master->getId());
    return false;
}

}  // namespace

// --- advent ---

void MainScene::startAdvent() {
    scheduleAdvent(kAdventInterval);
    schedulePresentCheck(true);
}

// Stops the advents only; the present-box timer that startAdvent() also started keeps running
// until schedulePresentCheck(false).
void MainScene::stopAdvent() {
    unschedule("adventCheck");
}

void MainScene::scheduleAdvent(float interval) {
    schedule("adventCheck", interval, [this](float dt) { adventCheck(dt); });
}

void MainScene::schedulePresentCheck(bool on) {
    if (on) {
        schedule("adventPresentCheck", kPresentInterval,
                 [this](float dt) { adventPresentCheck(dt); });
    } else {
        unschedule("adventPresentCheck");
    }
}

// The elapsed time is ignored: each tick pays one full TotalEarn, so a shorter interval from
// scheduleAdvent() raises the income instead of splitting it.
void MainScene::adventCheck(float) {
    adventMonster("");
}

void MainScene::adventCheckWithStr(const std::string& amount) {
    adventMonster(amount);
}

BigMonster* MainScene::bigMonster() {
    engine::Node* batch = monsterBatch();
    if (auto* big = dynamic_cast<BigMonster*>(batch->getChildByTag(kTagBigMonster))) return big;
    BigMonster* big = BigMonster::create();
    if (!big) return nullptr;
    big->setPosition(centre());
    // Order 99 draws it in front of advent monsters, whose orders run from -7 to -13.
    batch->addChild(big, 99, kTagBigMonster);
    return big;
}

void MainScene::revealKind(int kind) {
    DataKeeper* keeper = DataKeeper::getInstance();
    MonsterData* row = keeper->getMonsterData(kind);
    // A kind already revealed is left alone, so the row is written back only the first time the
    // kind appears.
    if (!row || row->getHidden() == 0) return;
    row->setHidden(0);
    keeper->setMonsterData(row);
}

// An amount that comes to zero or less ends the advent before any sound or fusion check.
void MainScene::adventMonster(const std::string& amount) {
    DataKeeper* keeper = DataKeeper::getInstance();
    BigInt budget = GameCalculator::toBigInt(amount.empty() ? keeper->getTotalEarn() : amount);
    if (budget <= 0) return;
    const auto& masters = keeper->getMonsterMasters();
    if (masters.empty()) {
        engine::log("MainScene: no monster kinds, no advent");
        return;
    }

    // The order matters: the budget goes in by reference and comes back without the big monster's
    // share, and only that rest buys ordinary monsters.
    feedBigMonster(masters.back().get(), budget);
    adventOrdinaryMonsters(budget);
    engine::AudioEngine::getInstance().playEffect("System_AdventMonster.wav");
    // The wait matches the 0.2 s in which new monsters grow to full size, so they are visible
    // before a group starts to merge.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.2f),
                                       engine::CallFunc::create([this] { checkFusion(); })));
}

void MainScene::feedBigMonster(MonsterMaster* top, BigInt& budget) {
    // The top kind's share goes to the big monster, computed in big integers
    // so no budget is too large for it.
    BigInt topEarn;
    const int topCarry = top->getCarry();
    if (kindEarn(top, topEarn) && topCarry > 0 && topEarn < budget) {
        BigInt groups = GameCalculator::divide(budget, topEarn * topCarry);
        if (groups > 0) {
            BigInt share = topEarn * kBigMonsterGroupEarns * groups;
            budget -= share;
            if (BigMonster* big = bigMonster()) big->addEarn(share);
        }
    }
}

void MainScene::adventOrdinaryMonsters(BigInt budget) {
    const auto& masters = DataKeeper::getInstance()->getMonsterMasters();
    const engine::Size w = win();
    engine::Node* batch = monsterBatch();
    long made = 0;
    for (auto it = masters.rbegin(); it != masters.rend() && budget > 0; ++it) {
        MonsterMaster* master = it->get();
        BigInt earn;
        if (!kindEarn(master, earn) || earn > budget) continue;
        BigInt wanted = GameCalculator::divide(budget, earn);
        long room = kMaxAdventMonsters - made;
        long count = wanted > room ? room : static_cast<long>(wanted);
        for (long i = 0; i < count; ++i) {
            int column = 1 + static_cast<int>(engine::Random::next32() % 7);
            int row = 7 + static_cast<int>(engine::Random::next32() % 7);
            Monster* monster = Monster::create(master);
            if (!monster) continue;
            monster->setPosition(w.width * column * 0.125f, w.height * row / 20.f);
            batch->addChild(monster, -row, kTagAdventMonster);
            monster->setScale(0.f);
            monster->runAction(engine::ScaleTo::create(0.2f, 1.f));
        }
        budget -= earn * count;
        made += count;
        if (count > 0) revealKind(master->getId());
        if (made >= kMaxAdventMonsters && budget >= earn) {
            if (BigMonster* big = bigMonster()) big->addEarn(budget);
            budget = 0;
        }
    }
}

std::string MainScene::getFieldEarn() const {
    BigInt sum = 0;
    for (engine::Node* child : monsterBatch()->getChildren())
        if (auto* monster = Monster::of(child)) sum += GameCalculator::toBigInt(monster->getEarn());
    // A credit taken but not yet on the field belongs to it.
    if (creditPending_) sum += GameCalculator::toBigInt(pendingCredit_.gold);
    return GameCalculator::toString(sum);
}

// --- tapping ---

bool MainScene::onTouchBegan(engine::Touch* touch) {
    Vec2 point = touch->getLocation();
    if (auto* banner = dynamic_cast<AwayBanner*>(getChildByTag(kTagAwayBanner))) banner->dismiss();
    tapField(point);
    if (auto* box = dynamic_cast<StateBox*>(getChildByTag(kTagStateBox))) box->checkTouched(point);
    return true;
}

// A drag taps whatever it passes over, but unlike a first touch it does not reach the state box or
// dismiss the banner.
void MainScene::onTouchMoved(engine::Touch* touch) {
    tapField(touch->getLocation());
}

void MainScene::tapField(Vec2 point) {
    for (engine::Node* child : std::vector<engine::Node*>(monsterBatch()->getChildren())) {
        auto* monster = Monster::of(child);
        if (monster && monster->checkTouched(point)) {
            touchMonster(monster);
            return;
        }
    }
    auto* box = dynamic_cast<PresentBox*>(getChildByTag(kTagPresentBox));
    if (box && box->checkTouched(point) && !isFever_) {
        box->removeFromParent();
        expMovieCheck();
    }
}

void MainScene::touchMonster(Monster* monster) {
    heroAction();
    monster->setOpacity(155);
    // The offsets 2, -4, 4 and -2 add up to zero, so the shake ends where it began, after 0.3 s.
    monster->runAction(engine::Sequence::create(
        engine::MoveBy::create(0.05f, {2, 0}), engine::MoveBy::create(0.1f, {-4, 0}),
        engine::MoveBy::create(0.1f, {4, 0}), engine::MoveBy::create(0.05f, {-2, 0})));
    long long setting = DataKeeper::getInstance()->getEffect();
    // Setting 0 turns effects off and 1 forces them on; with another value they play only while
    // frames are short enough. A dt_ of 0.05 s passes the limit of 1/15 s, one of 0.1 s does not.
    bool withEffect = setting == 1 || (setting != 0 && dt_ < 1.f / 15.f);
    if (withEffect) {
        effectInPosition(monster);
    } else {
        noEffect(monster);
    }
}

void MainScene::heroAction() {
    if (auto* hero = dynamic_cast<Player*>(getChildByTag(kTagPlayer))) hero->jump();
}

void MainScene::effectInPosition(Monster* monster) {
    auto magic = static_cast<ComboEffects>(DataKeeper::getInstance()->getMagic());
    BaseEffectManager* effect = EffectManager::getComboEffect(magic);
    if (!effect) {
        noEffect(monster);
        return;
    }
    effect->setPosition(monster->getPosition());
    addChild(effect, 6, kTagTapEffect);
    // The callback runs later, when the monster may have left the batch; this reference keeps it
    // alive until then.
    engine::RefPtr<Monster> keep(monster);
    effect->setCallBack(engine::CallFunc::create(
        [this, keep](engine::Node* sender) { effectCallBack(sender, keep.get()); }));
    effect->effect();
}

void MainScene::noEffect(Monster* monster) {
    engine::AudioEngine::getInstance().playEffect("Effect_Fire_0.wav");
    monster->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.3f), engine::CallFunc::create([this](engine::Node* sender) {
            // The action runs on the monster itself, so the sender is the monster to pay for.
            effectCallBack(sender, static_cast<Monster*>(sender));
        })));
}

// Both tap paths end here, and this is where the gold is paid. The earn is read now, not at the
// time of the tap: 120 with a magnification of 3 adds 360 to both the spendable and the total
// gold.
void MainScene::effectCallBack(engine::Node*, Monster* monster) {
    DataKeeper* keeper = DataKeeper::getInstance();
    int times = GameCalculator::getMagicMagnification(static_cast<int>(keeper->getMagic()));
    std::string gain =
        GameCalculator::stringMultiplication(monster->getEarn(), std::to_string(times));
    keeper->setExp(GameCalculator::stringSum(keeper->getExp(), gain));
    keeper->setTotalExp(GameCalculator::stringSum(keeper->getTotalExp(), gain));
    updateExp();
    // Must come before removeFromParent(), since the label's position is worked out through the
    // monster's parent.
    showTapGain(monster, gain);
    AchievementManager* achievements = AchievementManager::getInstance();
    achievements->addRecord(AchievementCounter::MonsterTaps, 1);
    if (monster->getId() == 1) achievements->addRecord(AchievementCounter::KindOneTaps, 1);
    monster->removeFromParent();
    if (keeper->getTutorial() == 2) tutorialThird();
}

void MainScene::showTapGain(Monster* monster, const std::string& gain) {
    auto* gains = dynamic_cast<TapGainLabels*>(getChildByTag(kTagTapGains));
    if (!gains || DataKeeper::getInstance()->getEffect() == 0 || !monster->getParent()) return;
    // Half the scaled height, so the label starts at the upper edge even while the monster is
    // still growing: a height of 80 at scale 0.5 gives 20.
    const float top = monster->getContentSize().height * monster->getScaleY() * 0.5f;
    const Vec2 world = monster->getParent()->convertToWorldSpace(monster->getPosition());
    gains->show(gains->convertToNodeSpace(world) + Vec2{0, top}, gain);
}

// --- present box ---

void MainScene::adventPresentCheck(float dt) {
    // The fraction is dropped. With ticks of exactly 1 s the counter climbs to 60 and the 61st
    // tick resets it and offers a box.
    int seconds = static_cast<int>(static_cast<float>(appFGTime_) + dt);
    if (seconds > 60) {
        // The count restarts even when adventPresent() declines, so the next attempt comes a full
        // round later.
        appFGTime_ = 0;
        adventPresent();
    } else {
        appFGTime_ = seconds;
    }
}

void MainScene::adventPresent() {
    // At most one box stands on the field, and none appears unless a reward movie can be shown for
    // it.
    if (getChildByTag(kTagPresentBox) || !HxAdLauncher::canShowMovieRewards()) return;
    PresentBox* box = PresentBox::create();
    if (!box) return;
    const engine::Size w = win();
    box->setPosition(w.width * 0.5f, w.height * 0.81f);
    addChild(box, 3, kTagPresentBox);
    box->setScale(0.f);
    box->animateStart();
    box->runAction(engine::ScaleTo::create(0.2f, 1.f));
}

// --- fusion ---

void MainScene::checkFusion() {
    if (isFusion_) return;
    const int kinds = static_cast<int>(DataKeeper::getInstance()->getMonsterMasters().size());
    // One walk of the field sorts the candidates by kind, in child order; the
    // lowest kind with a complete group fuses, its first members first.
    std::vector<std::vector<Monster*>>& byKind = fusionCandidates_;
    byKind.resize(kinds + 1);
    for (std::vector<Monster*>& candidates : byKind) candidates.clear();
    auto completes = [](const std::vector<Monster*>& candidates, std::size_t i) {
        return static_cast<int>(i + 1) >= std::max(2, candidates[i]->getCarry());
    };
    auto fuse = [this](std::vector<Monster*>& candidates, std::size_t last) {
        candidates.resize(last + 1);
        isFusion_ = true;
        fusionMove(candidates);
    };
    for (engine::Node* child : monsterBatch()->getChildren()) {
        auto* monster = Monster::of(child);
        if (!monster || !monster->getIsEnabled() || monster->getTag() == kTagBigMonster) continue;
        const int id = monster->getId();
        if (id < 1 || id > kinds) continue;
        std::vector<Monster*>& candidates = byKind[id];
        candidates.push_back(monster);
        // Kind 1 is the lowest: its first complete group needs no more of the walk.
        if (id == 1 && completes(candidates, candidates.size() - 1)) {
            fuse(candidates, candidates.size() - 1);
            return;
        }
    }
    for (std::vector<Monster*>& candidates : byKind) {
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (!completes(candidates, i)) continue;
            fuse(candidates, i);
            return;
        }
    }
}

// Chooses where the group meets, sends its members there and hands over to fusion() at once,
// without waiting for the movement.
void MainScene::fusionMove(const std::vector<Monster*>& group) {
    DataKeeper* keeper = DataKeeper::getInstance();
    int highest = 1;
    const auto& rows = keeper->getMonsterDatas();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if ((*it)->getLevel() > 0) {
            highest = (*it)->getId();
            break;
        }
    }

    // Starts far above the field, so the first member compared replaces it.
    Vec2 point(0, 9999);
    int zOrder = group.front()->getZOrder();
    int kind = group.front()->getId();
    for (Monster* monster : group) {
        monster->setIsEnabled(false);
        // Its value passes to the fusion's result: the field counts it once.
        monster->setEarn("0");
        // All members share one kind. If it is at least the highest kind with a level, they meet
        // at the lowest member on the screen; for kinds below that, a random member is chosen
        // further down.
        if (monster->getId() >= highest && monster->getPosition().y < point.y) {
            point = monster->getPosition();
            zOrder = monster->getZOrder();
            kind = monster->getId();
        }
    }
    if (group.back()->getId() < highest) {
        Monster* chosen = group[engine::Random::next32() % group.size()];
        point = chosen->getPosition();
        zOrder = chosen->getZOrder();
        kind = chosen->getId();
    }
    // The top kind has no next kind and feeds the big monster, so its group gathers at the centre
    // where that one stands.
    if (kind >= static_cast<int>(keeper->getMonsterMasters().size())) point = centre();

    for (Monster* monster : group) {
        if (monster->getPosition() == point) {
            // The member already at the meeting point waits 0.4 s, the same as the others' 0.05 +
            // 0.05 + 0.3 s, so the whole group vanishes together.
            monster->runAction(engine::Sequence::create(engine::DelayTime::create(0.4f),
                                                        engine::RemoveSelf::create()));
        } else {
            monster->runAction(engine::Sequence::create(
                engine::MoveBy::create(0.05f, {5, 0}), engine::MoveBy::create(0.05f, {-5, 0}),
                engine::MoveTo::create(0.3f, point), engine::RemoveSelf::create()));
        }
    }
    fusion(kind, zOrder, point);
}

void MainScene::fusion(int kind, int zOrder, Vec2 point) {
    DataKeeper* keeper = DataKeeper::getInstance();
    int kinds = static_cast<int>(keeper->getMonsterMasters().size());
    if (kind >= kinds) {
        point = centre();
        MonsterMaster* top = keeper->getMonsterMaster(kind);
        // A fused top group is worth the same to the big monster as one group counted in
        // feedBigMonster().
        if (BigMonster* big = bigMonster(); big && top)
            big->addEarn(GameCalculator::stringMultiplication(
                top->getEarn(), std::to_string(kBigMonsterGroupEarns)));
    } else if (MonsterMaster* next = keeper->getMonsterMaster(kind + 1)) {
        if (Monster* monster = Monster::create(next)) {
            monster->setPosition(point);
            monster->setScale(0.f);
            monsterBatch()->addChild(monster, zOrder, kTagFusedMonster);
            // The new monster joins the batch at once, so the field's sum has its value, but it
            // starts to grow only at 0.31 s, just before the old members disappear at 0.4 s.
            monster->runAction(engine::Sequence::create(engine::DelayTime::create(0.31f),
                                                        engine::ScaleTo::create(0.2f, 1.f)));
        }
        revealKind(kind + 1);
    }
    if (BaseEffect* circle = EffectManager::getBaseEffect(kEffectMagicCircle)) {
        circle->setScale(0.5f);
        getChildByTag(kTagMagicCircleBatch)->addChild(circle, 2, 1);
        circle->effectInPosition(point);
    }
    // Looks for the next group: ten monsters with a carry of 5 fuse as two groups in succession.
    // The delay lets this call return and clear isFusion_ first; otherwise the check would stop at
    // its guard.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.005f),
                                       engine::CallFunc::create([this] { checkFusion(); })));
    isFusion_ = false;
    AchievementManager::getInstance()->addRecord(AchievementCounter::Fusions, 1);
}
