#include "BigMonster.h"

#include "DataKeeper.h"
#include "GameCalculator.h"
#include "engine/actions/Action.h"

namespace {
constexpr float kStartScale = 1.5f;
constexpr float kGrowthLimit = 2.3f;
constexpr float kGrowthStep = 0.05f;
constexpr float kGrowthSeconds = 0.3f;
}  // namespace

BigMonster* BigMonster::create() {
    return engine::createAutoreleased<BigMonster>();
}

bool BigMonster::init() {
    if (!initWithKind(kKind)) return false;
    // Canonical zero rather than an empty text, so sums never read bad input.
    setEarn("0");
    MonsterMaster* master = DataKeeper::getInstance()->getMonsterMaster(kKind);
    setCarry(master ? master->getCarry() : 0);
    setScale(kStartScale);
    return true;
}

void BigMonster::addEarn(const std::string& earn) {
    addEarn(GameCalculator::toBigInt(earn));
}

void BigMonster::addEarn(const GameCalculator::BigInt& earn) {
    sum_ += earn;
    sumTextStale_ = true;
    if (getScale() < kGrowthLimit) {
        runAction(engine::ScaleTo::create(kGrowthSeconds, getScale() + kGrowthStep));
    }
}

const std::string& BigMonster::getEarn() const {
    if (sumTextStale_) {
        sumText_ = GameCalculator::toString(sum_);
        sumTextStale_ = false;
    }
    return sumText_;
}

void BigMonster::setEarn(const std::string& earn) {
    sum_ = GameCalculator::toBigInt(earn);
    sumText_ = earn;
    sumTextStale_ = false;
}
