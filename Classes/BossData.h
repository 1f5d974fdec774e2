// The boss files: "BossTitle.csv" (list titles) and "BossMaster.csv" (names,
// hit points, attack, attack interval, first-clear jewels), one line per
// boss, boss n on line n - 1. Field 0 of a line is not read; a missing field
// reads as "" (or 0), with a log line.
#pragma once

#include <string>

namespace boss_data {

// Number of lines of "BossTitle.csv": the boss list's rows.
int titleCount();
// Field `field` of boss `id`'s line in `file`.
std::string field(const char* file, int id, int field);
// The same field read as a number.
long long integerField(const char* file, int id, int field);
double decimalField(const char* file, int id, int field);
// Field 1 (English) or 2 (Japanese devices) of boss `id`'s line in `file`.
std::string localizedName(const char* file, int id);

inline constexpr const char* kTitleFile = "BossTitle.csv";
inline constexpr const char* kMasterFile = "BossMaster.csv";
enum MasterField { kHp = 3, kAtack = 4, kAtackInterval = 5, kReward = 6 };

}  // namespace boss_data
