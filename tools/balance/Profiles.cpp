#include "Profiles.h"

namespace balance {
namespace {

std::vector<double> wakingHours() {
    std::vector<double> hours;
    hours.reserve(16);
    for (int hour = 0; hour < 16; ++hour) hours.push_back(hour);
    return hours;
}

const std::vector<Profile>& profiles() {
    // Static storage keeps the pointers handed out by findProfile valid after it returns.
    static const std::vector<Profile> all = {
        {"idle", 2.0, 5 * 60, {0}},
        {"casual", 2.0, 10 * 60, wakingHours()},
        {"active", 4.0, 60 * 60, {0}},
    };
    return all;
}

}  // namespace

const Profile* findProfile(const std::string& name) {
    for (const Profile& profile : profiles())
        if (profile.name == name) return &profile;
    return nullptr;
}

std::vector<std::string> profileNames() {
    std::vector<std::string> names;
    for (const Profile& profile : profiles()) names.push_back(profile.name);
    return names;
}

}  // namespace balance
