/*
 * Turns decimal strings into label text and keeps the chosen notation in the user settings. The
 * work is done on the digits as text, so the length of the string picks the suffix or exponent and
 * no value can overflow a number type. format follows the notation it is given, while fitting
 * reads the stored one first and shortens only in the automatic case.
 */
#include "NumberNotation.h"

#include "GameUtility.h"
#include "engine/platform/UserDefault.h"

namespace number_notation {

namespace {

// Indexed by the enum's value, and written to the settings as text: keep the order equal to the
// enum's and leave the names alone, or saved choices change their meaning.
constexpr const char* kNames[] = {"auto", "full", "short", "scientific"};
constexpr const char* kNamedSuffixes[] = {"", "K", "M", "B", "T"};
constexpr std::size_t kNamed = 5;
constexpr std::size_t kLettered = std::size_t{26} * 26;

struct Signed {
    bool negative;
    std::string digits;
};

// Takes the sign off so that it doesn't count as a digit: "-1234" gives true and "1234".
Signed split(const std::string& number) {
    if (!number.empty() && number[0] == '-') return {true, number.substr(1)};
    return {false, number};
}

// "1234" with 2 leading digits -> "12.3": the first three digits of
// `digits` with a point after `lead` of them (none when lead is 3).
std::string threeSignificant(const std::string& digits, std::size_t lead) {
    // Digits are cut, not rounded: "1999" with a lead of 1 gives "1.99". Both callers return
    // numbers of three digits or fewer earlier, so the substrings stay in range.
    std::string text = digits.substr(0, lead);
    if (lead < 3) text += '.' + digits.substr(lead, 3 - lead);
    return text;
}

// `group` is the power of 1,000. Group 5 gives n = 0 and "aa", group 31 gives n = 26 and "ba",
// group 680 gives n = 675 and "zz"; a larger one would run past the letters, so shortForm stops it
// first.
std::string suffix(std::size_t group) {
    if (group < kNamed) return kNamedSuffixes[group];
    const std::size_t n = group - kNamed;
    return {static_cast<char>('a' + n / 26), static_cast<char>('a' + n % 26)};
}

}  // namespace

NumberNotation stored() {
    const std::string name =
        engine::UserDefault::getInstance().getStringForKey(kSettingKey, kNames[0]);
    // A stored name that matches none of the four counts as Auto.
    for (int i = 0; i < 4; ++i)
        if (name == kNames[i]) return static_cast<NumberNotation>(i);
    return NumberNotation::Auto;
}

void store(NumberNotation notation) {
    engine::UserDefault::getInstance().setStringForKey(kSettingKey,
                                                       kNames[static_cast<int>(notation)]);
}

NumberNotation next(NumberNotation notation) {
    return static_cast<NumberNotation>((static_cast<int>(notation) + 1) % 4);
}

const char* captionKey(NumberNotation notation) {
    switch (notation) {
        case NumberNotation::Full:
            return "SETTING_NOTATION_FULL";
        case NumberNotation::Short:
            return "SETTING_NOTATION_SHORT";
        case NumberNotation::Scientific:
            return "SETTING_NOTATION_SCIENTIFIC";
        case NumberNotation::Auto:
            break;
    }
    return "SETTING_NOTATION_AUTO";
}

std::string full(const std::string& number) {
    const Signed s = split(number);
    return (s.negative ? "-" : "") + GameUtility::numStringAddComma(s.digits);
}

std::string shortForm(const std::string& number) {
    const Signed s = split(number);
    if (s.digits.size() <= 3) return number;
    // The 1 taken off keeps three leading digits together: 6 digits give group 1 and lead 3
    // ("123K"), 7 digits give group 2 and lead 1 ("1.23M").
    const std::size_t group = (s.digits.size() - 1) / 3;
    if (group >= kNamed + kLettered) return scientific(number);
    const std::size_t lead = s.digits.size() - group * 3;
    return (s.negative ? "-" : "") + threeSignificant(s.digits, lead) + suffix(group);
}

std::string scientific(const std::string& number) {
    const Signed s = split(number);
    if (s.digits.size() <= 3) return number;
    // The exponent is the number of digits after the first, so 7 digits give "e6".
    return (s.negative ? "-" : "") + threeSignificant(s.digits, 1) + "e" +
           std::to_string(s.digits.size() - 1);
}

std::string format(const std::string& number, NumberNotation notation) {
    switch (notation) {
        case NumberNotation::Short:
            return shortForm(number);
        case NumberNotation::Scientific:
            return scientific(number);
        case NumberNotation::Full:
        case NumberNotation::Auto:
            break;
    }
    return full(number);
}

std::string fitting(const std::string& number, std::size_t maxChars) {
    const NumberNotation notation = stored();
    if (notation != NumberNotation::Auto) return format(number, notation);
    std::string grouped = full(number);
    // The sign and the commas count too: "-1,234,567" needs 10 characters, and with room for 9 it
    // becomes "-1.23M".
    return grouped.size() <= maxChars ? grouped : shortForm(number);
}

}  // namespace number_notation
