// How big numbers are shown: the player's choice of notation, stored as a
// user setting ("NumberNotation"), and the texts of each notation.
//
// Stored values stay exact decimal strings; only labels use these texts.
//   full        "1,234,567"
//   short       "1.23M" (K, M, B, T, then aa, ab, ... zz; three significant
//               digits, truncated so a text never reads more than the value)
//   scientific  "1.23e6"
// Below 1,000 every notation shows the plain number. Auto (the default) is
// full while the grouped text fits its label at a readable scale, short
// beyond (NumLbl decides, since only the label knows its width).
#pragma once

#include <string>

enum class NumberNotation { Auto = 0, Full = 1, Short = 2, Scientific = 3 };

namespace number_notation {

inline constexpr const char* kSettingKey = "NumberNotation";

NumberNotation stored();
void store(NumberNotation notation);
// Auto -> Full -> Short -> Scientific -> Auto.
NumberNotation next(NumberNotation notation);
// The localized caption key of a notation's settings row.
const char* captionKey(NumberNotation notation);

// `number` is a canonical decimal string, optionally with a leading '-'.
std::string full(const std::string& number);
// Past "zz" the short form falls back to scientific.
std::string shortForm(const std::string& number);
std::string scientific(const std::string& number);
// The text in `notation`; Auto gives the full text.
std::string format(const std::string& number, NumberNotation notation);
// The text in the stored notation, for a place that holds `maxChars`
// characters: Auto gives the full text while it is that short, else short.
std::string fitting(const std::string& number, std::size_t maxChars);

}  // namespace number_notation
