// Characters of the Japanese standard character set JIS X 0208, by row
// (rows 1-8: punctuation, symbols, kana, Latin, Greek, Cyrillic, box
// drawing; rows 16-47: the level-1 kanji). The table is the C library's own
// EUC-JP converter, so nothing is typed by hand.
#pragma once

#include <set>

namespace assetgen {

// Every assigned character of rows first..last; empty (logged) when the C
// library has no EUC-JP converter.
std::set<char32_t> jisX0208Rows(int first, int last);

inline constexpr int kJisSymbolRowsLast = 8;
inline constexpr int kJisLevel1First = 16, kJisLevel1Last = 47;

}  // namespace assetgen
