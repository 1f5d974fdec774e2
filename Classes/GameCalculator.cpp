#include "GameCalculator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

#include "DataKeeper.h"
#include "TrustedClock.h"
#include "engine/base/Log.h"

namespace {
using BigInt = GameCalculator::BigInt;

constexpr int kEarnTickSeconds = 5;
constexpr long long kFullHearts = 3;
constexpr long long kHeartRecoverSeconds = 3600;
constexpr double kPriceGrowth = 1.5;
constexpr double kHeroExponent = 1.4;
// A clock this far behind the marks is a clock that was set back.
constexpr long long kClockSlackSeconds = 60;

// The digits of a decimal integer without its sign and leading zeros ("0"
// for zero), or empty when `text` is not one. cpp_int would read a leading
// zero as octal, so it only ever sees the digits returned here.
std::string canonicalDigits(const std::string& text, bool& negative) {
    // Only a leading minus is accepted as a sign: "-007" gives "7" with negative set, while "+5",
    // "1.5" and a lone "-" give an empty result.
    negative = !text.empty() && text[0] == '-';
    std::size_t start = negative ? 1 : 0;
    if (start == text.size()) return {};
    for (std::size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return {};
    }
    std::size_t first = text.find_first_not_of('0', start);
    return first == std::string::npos ? "0" : text.substr(first);
}

// floor(1.5^n): the double-precision value the formula names, and the exact
// integer value once the double overflows.
BigInt priceFactor(long long n) {
    // For n from 1 to 4 the powers 1.5, 2.25, 3.375 and 5.0625 are cut to 1, 2, 3 and 5. The
    // double overflows from n = 1751 on.
    double factor = std::pow(kPriceGrowth, static_cast<double>(n));
    if (std::isfinite(factor)) return BigInt(std::trunc(factor));
    BigInt three = boost::multiprecision::pow(BigInt(3), static_cast<unsigned>(n));
    // Shifting right by n bits divides by 2^n and rounds down, so this is floor(3^n / 2^n) without
    // a double. For n = 4, 81 >> 4 is 5, as above.
    return three >> static_cast<unsigned>(n);
}

long long heroStrength(long long level, double perUnit) {
    if (level < 1) return 0;
    double value = std::pow(static_cast<double>(level), kHeroExponent) * perUnit;
    // Tested before the cast, because converting a double beyond the range of long long is
    // undefined. As a double the limit rounds up to 2^63, so >= is needed to catch that value too.
    if (value >= static_cast<double>(std::numeric_limits<long long>::max())) {
        return std::numeric_limits<long long>::max();
    }
    return static_cast<long long>(value);
}
}  // namespace

BigInt GameCalculator::toBigInt(const std::string& number) {
    bool negative = false;
    std::string digits = canonicalDigits(number, negative);
    // Unreadable text counts as 0 and is logged, so callers always get a number.
    if (digits.empty()) {
        engine::log("not a big number: \"%s\"; read as 0", number.c_str());
        return 0;
    }
    BigInt value(digits);
    // Negating a cpp_int may yield an expression object; the explicit BigInt gives both branches
    // the same type.
    return negative ? BigInt(-value) : value;
}

std::string GameCalculator::toString(const BigInt& number) {
    return number.str();
}

BigInt GameCalculator::divide(const BigInt& a, const BigInt& b) {
    if (b == 0) {
        engine::log("division by zero; result 0");
        return 0;
    }
    const BigInt divisor = abs(b);
    if (msb(divisor) >= 96) return a / b;
    // Long division in 32-bit steps: the remainder stays below the divisor,
    // so remainder * 2^32 + step fits in 128 bits.
    __extension__ using Wide = unsigned __int128;
    std::vector<std::uint32_t> digits;
    export_bits(divisor, std::back_inserter(digits), 32);
    Wide d = 0;
    for (std::uint32_t digit : digits) d = (d << 32) | digit;
    digits.clear();
    export_bits(BigInt(abs(a)), std::back_inserter(digits), 32);
    Wide remainder = 0;
    for (std::uint32_t& digit : digits) {
        remainder = (remainder << 32) | digit;
        digit = static_cast<std::uint32_t>(remainder / d);
        remainder %= d;
    }
    BigInt quotient;
    import_bits(quotient, digits.begin(), digits.end(), 32);
    return (a < 0) != (b < 0) ? BigInt(-quotient) : quotient;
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
    return toString(divide(toBigInt(a), divisor));
}

std::int32_t GameCalculator::nowSeconds() {
    return static_cast<std::int32_t>(TrustedClock::now());
}

bool GameCalculator::rebaseIfClockBehind() {
    DataKeeper* keeper = DataKeeper::getInstance();
    const long long now = nowSeconds();
    const long long mark = std::max(keeper->getAppBGTime(), keeper->getLastSeenTime());
    if (now >= mark - kClockSlackSeconds) return false;
    engine::log("clock %lld s behind the last time seen; time away counts from now", mark - now);
    keeper->setAppBGTime(static_cast<long>(now));
    keeper->setLastSeenTime(static_cast<long>(now));
    if (keeper->getLastLogInTime() > now + kClockSlackSeconds)
        keeper->setLastLogInTime(static_cast<long>(now));
    if (keeper->getRecoverTime() != 0)
        keeper->setRecoverTime(
            recoverTimeWithin(keeper->getRecoverTime(), keeper->getHeart(), now));
    return true;
}

long long GameCalculator::secondsAway() {
    DataKeeper* keeper = DataKeeper::getInstance();
    long from = std::max(keeper->getAppBGTime(), keeper->getLastSeenTime());
    return std::max(0LL, static_cast<long long>(nowSeconds()) - from);
}

std::string GameCalculator::bgEarnCheck() {
    DataKeeper* keeper = DataKeeper::getInstance();
    long long elapsed = secondsAway();
    // Only full ticks pay: 14 s away is 2 ticks, so a TotalEarn of 30 brings 60.
    auto ticks = static_cast<long long>(static_cast<float>(elapsed) / kEarnTickSeconds);
    return toString(toBigInt(keeper->getTotalEarn()) * ticks);
}

long GameCalculator::recoverTimeWithin(long recoverTime, long long hearts, long long now) {
    const long long missing = std::clamp(kFullHearts - hearts, 0LL, kFullHearts);
    const long long latest = now + missing * kHeartRecoverSeconds;
    return recoverTime > latest ? static_cast<long>(latest) : recoverTime;
}

void GameCalculator::bgRecoverTimeCheck() {
    DataKeeper* keeper = DataKeeper::getInstance();
    if (keeper->getRecoverTime() == 0) return;
    const long long now = nowSeconds();
    keeper->setRecoverTime(recoverTimeWithin(keeper->getRecoverTime(), keeper->getHeart(), now));
    long long remaining = static_cast<long long>(keeper->getRecoverTime()) - now;
    if (remaining <= 0) {
        keeper->setHeart(kFullHearts);
        keeper->setRecoverTime(0);
        return;
    }
    const long long hoursToGo = (remaining + kHeartRecoverSeconds - 1) / kHeartRecoverSeconds;
    const long long due = std::max(0LL, kFullHearts - hoursToGo);
    if (due > keeper->getHeart()) keeper->setHeart(due);
}

namespace {

// A kind's last price and what it was worked out from: the goal check asks
// for every kind every second, and big numbers allocate.
struct KnownPrice {
    std::string base;
    long long level = -1;
    std::string price;
};

const std::string& levelUpPrice(int id) {
    static const std::string zero = "0";
    static std::vector<KnownPrice> known;
    DataKeeper* keeper = DataKeeper::getInstance();
    MonsterMaster* master = keeper->getMonsterMaster(id);
    MonsterData* data = keeper->getMonsterData(id);
    if (!master || !data || id < 0) {
        engine::log("monster kind %d has no master or player row; price 0", id);
        return zero;
    }
    const long long level = data->getLevel() < 0 ? 0 : data->getLevel();
    if (known.size() <= static_cast<std::size_t>(id))
        known.resize(static_cast<std::size_t>(id) + 1);
    KnownPrice& entry = known[static_cast<std::size_t>(id)];
    if (entry.level != level || entry.base != master->getPrice()) {
        entry.base = master->getPrice();
        entry.level = level;
        entry.price =
            GameCalculator::toString(GameCalculator::toBigInt(entry.base) * priceFactor(level + 1));
    }
    return entry.price;
}

// Non-negative decimal text without leading zeros.
bool isPlainDecimal(const std::string& text) {
    if (text.empty() || (text[0] == '0' && text.size() > 1)) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// a >= b; plain decimals compare as text, without big numbers.
bool atLeast(const std::string& a, const std::string& b) {
    if (isPlainDecimal(a) && isPlainDecimal(b))
        return a.size() != b.size() ? a.size() > b.size() : a >= b;
    return GameCalculator::toBigInt(a) >= GameCalculator::toBigInt(b);
}

}  // namespace

std::string GameCalculator::getEquipmentLevelUpPrice(int id) {
    return levelUpPrice(id);
}

bool GameCalculator::canAfford(int id) {
    return atLeast(DataKeeper::getInstance()->getExp(), levelUpPrice(id));
}

std::string GameCalculator::getPresentExp() {
    int chosen = 1;
    for (const auto& row : DataKeeper::getInstance()->getMonsterDatas()) {
        // Picks the highest id among the kinds that have been bought; with none bought, kind 1
        // stays chosen.
        if (row->getLevel() > 0 && row->getId() > chosen) chosen = row->getId();
    }
    BigInt price = toBigInt(getEquipmentLevelUpPrice(chosen));
    // The sign is dropped so that the length counts digits only.
    std::string digits = toString(price < 0 ? BigInt(-price) : price);
    BigInt unit = boost::multiprecision::pow(BigInt(10), static_cast<unsigned>(digits.size() - 1));
    // Raises the first digit by one and clears the rest: 3450 has the unit 1000 and gives 4000. A
    // round 3000 also gives 4000, so the result is above any price that is not negative.
    return toString((price / unit + 1) * unit);
}

int GameCalculator::getMagicUnlockJewel(int n) {
    return (n + 4) * 2;
}

int GameCalculator::getMagicMagnification(int n) {
    // Doubling would turn 0 into a factor of 0, so it gets 1; after that 1 gives 2 and 2 gives 4.
    return n == 0 ? 1 : 2 * n;
}

long long GameCalculator::getHeroHp(long long level) {
    // Level 1 gives 100 and level 2 gives 263, from 2^1.4 = 2.639 with the fraction cut off.
    return heroStrength(level, 100.0);
}

long long GameCalculator::getHeroAtack(long long level) {
    return heroStrength(level, 2.0);
}
