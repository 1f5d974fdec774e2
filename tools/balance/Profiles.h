// The three players the balance simulation plays, and when each one plays.
#pragma once

#include <string>
#include <vector>

namespace balance {

struct Profile {
    std::string name;
    double tapsPerSecond;  // on the field; every profile taps 4 a second in battles
    double sessionSeconds;
    // Session starts within one day, in hours after the first start; the
    // pattern repeats every 24 hours.
    std::vector<double> sessionHours;
};

// "idle": one 5-minute visit a day at 2 taps a second. "casual": 10 minutes
// in each of 16 waking hours at 2 taps a second. "active": one hour a day at
// 4 taps a second. Null for an unknown name.
const Profile* findProfile(const std::string& name);
std::vector<std::string> profileNames();

}  // namespace balance
