#include "GameCalculator.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "DataKeeper.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"

namespace {
using BigInt = GameCalculator::BigInt;

constexpr int kEarnTickSeconds = 5;
constexpr long long kFullHearts = 3;
constexpr long long kHeartRecoverSeconds = 3600;
constexpr double kPriceGrowth = 1.5;
constexpr double kHeroExponent = 1.4;

bool isDecimalInteger(const std::string& text) {
    std::size_t digits = text.size() - (!text.empty() && text[0] == '-' ? 1 : 0);
    if (digits == 0) return false;
    for (std::size_t i = text.size() - digits; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

// floor(1.5^n): the double-precision value the formula names, and the exact
// integer value once the double overflows.
BigInt priceFactor(long long n) {
    double factor = std::pow(kPriceGrowth, static_cast<double>(n));
    if (std::isfinite(factor)) return BigInt(std::trunc(factor));
    BigInt three = boost::multiprecision::pow(BigInt(3), static_cast<unsigned>(n));
    return three >> static_cast<unsigned>(n);
}

long long heroStrength(long long level, double perUnit) {
    if (level < 1) return 0;
    double value = std::pow(static_cast<double>(level), kHeroExponent) * perUnit;
    if (value >= static_cast<double>(std::numeric_limits<long long>::max())) {
        return std::numeric_limits<long long>::max();
    }
    return static_cast<long long>(value);
}

std::int32_t nowSeconds() {
    return static_cast<std::int32_t>(engine::Clock::now());
}
}  // namespace

BigInt GameCalculator::toBigInt(const std::string& number) {
    if (!isDecimalInteger(number)) {
        engine::log("not a big number: \"%s\"; read as 0", number.c_str());
        return 0;
    }
    return BigInt(number);
}

std::string GameCalculator::toString(const BigInt& number) {
    return number.str();
}

std::string GameCalculator::stringSum(const std::string& a, const std::string& b) {
    return toString(toBigInt(a) + toBigInt(b));
}

std::string GameCalculator::stringSubtraction(const std::string& a, const std::string& b) {
    return toString(toBigInt(a) - toBigInt(b));
}

std::string GameCalculator::stringMultiplication(const std::string& a, const std::string& b) {
    return toString(toBigInt(a) * toBigInt(b));
}

std::string GameCalculator::stringDivision(const std::string& a, const std::string& b) {
    BigInt divisor = toBigInt(b);
    if (divisor == 0) {
        engine::log("division of %s by zero; result 0", a.c_str());
        return "0";
    }
    return toString(toBigInt(a) / divisor);  // cpp_int truncates toward zero
}

long long GameCalculator::secondsAway() {
    return static_cast<long long>(nowSeconds()) - DataKeeper::getInstance()->getAppBGTime();
}

std::string GameCalculator::bgEarnCheck() {
    DataKeeper* keeper = DataKeeper::getInstance();
    long long elapsed = secondsAway();
    auto ticks = static_cast<long long>(static_cast<float>(elapsed) / kEarnTickSeconds);
    return toString(toBigInt(keeper->getTotalEarn()) * ticks);
}

void GameCalculator::bgRecoverTimeCheck() {
    DataKeeper* keeper = DataKeeper::getInstance();
    if (keeper->getRecoverTime() == 0) return;
    long long remaining = static_cast<long long>(keeper->getRecoverTime()) - nowSeconds();
    if (remaining <= 0) {
        keeper->setHeart(kFullHearts);
        keeper->setRecoverTime(0);
        return;
    }
    long long hearts = kFullHearts - 1 - remaining / kHeartRecoverSeconds;
    keeper->setHeart(hearts < 0 ? 0 : hearts);
}

std::string GameCalculator::getEquipmentLevelUpPrice(int id) {
    DataKeeper* keeper = DataKeeper::getInstance();
    MonsterMaster* master = keeper->getMonsterMaster(id);
    MonsterData* data = keeper->getMonsterData(id);
    if (!master || !data) {
        engine::log("monster kind %d has no master or player row; price 0", id);
        return "0";
    }
    long long level = data->getLevel() < 0 ? 0 : data->getLevel();
    return toString(toBigInt(master->getPrice()) * priceFactor(level + 1));
}

std::string GameCalculator::getPresentExp() {
    int chosen = 1;
    for (const auto& row : DataKeeper::getInstance()->getMonsterDatas()) {
        if (row->getLevel() > 0 && row->getId() > chosen) chosen = row->getId();
    }
    BigInt price = toBigInt(getEquipmentLevelUpPrice(chosen));
    std::string digits = toString(price < 0 ? BigInt(-price) : price);
    BigInt unit = boost::multiprecision::pow(BigInt(10), static_cast<unsigned>(digits.size() - 1));
    return toString((price / unit + 1) * unit);
}

int GameCalculator::getMagicUnlockJewel(int n) {
    return (n + 4) * 2;
}

int GameCalculator::getMagicMagnification(int n) {
    return n == 0 ? 1 : 2 * n;
}

long long GameCalculator::getHeroHp(long long level) {
    return heroStrength(level, 100.0);
}

long long GameCalculator::getHeroAtack(long long level) {
    return heroStrength(level, 2.0);
}
