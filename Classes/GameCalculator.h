// Big-number arithmetic and the economy formulas.
//
// Big numbers are decimal text ("0", "12345", "-3"): canonical, with no
// leading zeros and no "-0". The four string operations read both operands
// into cpp_int, compute exactly and write canonical text. Operands are read
// as decimal whatever their form ("010" is 10, "-007" is -7); text that is not
// a decimal integer reads as 0 and division by zero gives "0", both logged.
// Nothing throws.
//
// The formulas read the player state (DataKeeper) and the master rows; only
// bgRecoverTimeCheck changes state, in memory.
#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <cstdint>
#include <string>

class GameCalculator {
  public:
    using BigInt = boost::multiprecision::cpp_int;

    static std::string stringSum(const std::string& a, const std::string& b);
    static std::string stringSubtraction(const std::string& a, const std::string& b);
    static std::string stringMultiplication(const std::string& a, const std::string& b);
    // Truncated toward zero.
    static std::string stringDivision(const std::string& a, const std::string& b);

    // For longer calculations: text <-> the integer type, by the rules above.
    static BigInt toBigInt(const std::string& number);
    static std::string toString(const BigInt& number);
    // a / b truncated toward zero, as BigInt's own division; linear in a's
    // length when b fits in 96 bits, where that one takes quadratic time.
    // 0 (logged) for b = 0.
    static BigInt divide(const BigInt& a, const BigInt& b);

    // Now as the game keeps times: whole seconds since the epoch on the
    // trusted clock (TrustedClock), cut to 32 bits like every stored time.
    static std::int32_t nowSeconds();
    // The entry's guard against a clock seen behind the marks: when now is
    // more than a minute behind the later of AppBGTime and LastSeenTime,
    // both move to now (this entry pays nothing, later absences pay again),
    // a last login in the future moves to now and RecoverTime is held within
    // the hours the missing hearts need. Logs one line; true when it rebased.
    static bool rebaseIfClockBehind();
    // Seconds away that the entry credit pays: since the later of AppBGTime
    // and the latest time seen, never negative.
    static long long secondsAway();
    // Earnings for the time away: TotalEarn per whole 5 seconds of
    // secondsAway().
    static std::string bgEarnCheck();
    // Hearts that came back while away: one per full hour of the countdown
    // passed, 3 - ceil(remaining / 3600). Never takes a heart; updates Heart
    // and RecoverTime.
    static void bgRecoverTimeCheck();
    // RecoverTime, but no later than the hours that `hearts` still miss need
    // from `now` (a deadline set under a clock that ran ahead).
    static long recoverTimeWithin(long recoverTime, long long hearts, long long now);
    // Price of the next purchase of kind `id`: price x floor(1.5^(level + 1)).
    // "0" (logged) when the kind has no rows.
    static std::string getEquipmentLevelUpPrice(int id);
    // Exp covers the next purchase of kind `id`.
    static bool canAfford(int id);
    // A reward: the next purchase price of the highest owned kind (kind 1 when
    // none is owned), rounded up to the next step of its leading digit.
    static std::string getPresentExp();
    static int getMagicUnlockJewel(int n);
    static int getMagicMagnification(int n);
    // level^1.4 x 100 and level^1.4 x 2, truncated; 0 for a level below 1.
    static long long getHeroHp(long long level);
    static long long getHeroAtack(long long level);
};
