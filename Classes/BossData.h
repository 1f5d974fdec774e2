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

// Whether a hero of `level` tapping kTapsPerSecond beats boss `id` before
// the boss's attacks bring the hero down: its HP is at most what those taps
// deal in the hero's survival time (the attacks it takes to reach 0 HP, times
// the attack interval). A boss that deals no damage is always winnable.
inline constexpr double kTapsPerSecond = 4.0;
bool winnableAt(int id, long long level);

inline constexpr const char* kTitleFile = "BossTitle.csv";
inline constexpr const char* kMasterFile = "BossMaster.csv";
enum MasterField { kHp = 3, kAtack = 4, kAtackInterval = 5, kReward = 6 };

}  // namespace boss_data
