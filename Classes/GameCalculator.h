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

    // Now as the game keeps times: whole seconds since the epoch, cut to
    // 32 bits like every stored time, so the two compare.
    static std::int32_t nowSeconds();
    // Now, but never earlier than the latest time the game has seen
    // (DataKeeper LastSeenTime): a clock set back stands still.
    static long seenNow();
    // Seconds away that the entry credit pays: since the later of AppBGTime
    // and the latest time seen, so a clock moved back and forth again pays
    // nothing extra (negative when the clock is behind).
    static long long secondsAway();
    // Earnings for the time away: TotalEarn per whole 5 seconds of
    // secondsAway() (negative when the clock is behind).
    static std::string bgEarnCheck();
    // Hearts that came back while away (counted at seenNow()); updates Heart
    // and RecoverTime.
    static void bgRecoverTimeCheck();
    // Price of the next purchase of kind `id`: price x floor(1.5^(level + 1)).
    // "0" (logged) when the kind has no rows.
    static std::string getEquipmentLevelUpPrice(int id);
    // A reward: the next purchase price of the highest owned kind (kind 1 when
    // none is owned), rounded up to the next step of its leading digit.
    static std::string getPresentExp();
    static int getMagicUnlockJewel(int n);
    static int getMagicMagnification(int n);
    // level^1.4 x 100 and level^1.4 x 2, truncated; 0 for a level below 1.
    static long long getHeroHp(long long level);
    static long long getHeroAtack(long long level);
};
