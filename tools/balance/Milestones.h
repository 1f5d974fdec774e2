// What the balance simulation reports: when each monster kind is first
// bought and, per boss, the level at which it opened, the taps it needed
// then, and when it was first beaten.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace balance {

struct Moment {
    double seconds = -1;  // since the first start; < 0: not yet
    long long level = 0;
    bool reached() const { return seconds >= 0; }
};

struct BossMilestone {
    Moment opened;
    long long tapsNeededWhenOpened = 0;
    Moment beaten;
    bool unreachable = false;  // the boss list offers no row for it
};

struct Milestones {
    std::map<int, Moment> kinds;  // kind id -> first purchase
    std::map<int, BossMilestone> bosses;
    long long movies = 0;
    long long fevers = 0;
    long long fieldTaps = 0;
    long long battles = 0;
    double playedSeconds = 0;
    // (seconds, level) after each round of purchases: the level curve the
    // bosses are tuned against.
    std::vector<std::pair<double, long long>> levels;
};

// "3.2 h", "5.1 d", "—" for a moment not reached.
std::string describe(const Moment& moment);
// The report's markdown: a line per tenth kind, a line per boss.
std::string report(const std::string& profile, const Milestones& milestones, double simulatedDays);

}  // namespace balance
