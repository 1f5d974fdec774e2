#include "TrustedClock.h"

#include <cstdio>
#include <cstring>

#include "DataKeeper.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "framework/HxNetworking.h"

namespace {

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
long long daysFromCivil(long long y, long long m, long long d) {
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool freshAt(long long corrected, long long serverSeen) {
    const long long age = corrected - serverSeen;
    return serverSeen != 0 && age >= -TrustedClock::kSlackSeconds &&
           age <= TrustedClock::kFreshSeconds;
}

}  // namespace

long long TrustedClock::parseHttpDate(const std::string& text) {
    char weekday[4] = {}, month[4] = {}, zone[4] = {};
    int day = 0, year = 0, hour = 0, minute = 0, second = 0, used = 0;
    if (std::sscanf(text.c_str(), "%3[A-Za-z], %2d %3[A-Za-z] %4d %2d:%2d:%2d %3[A-Z]%n", weekday,
                    &day, month, &year, &hour, &minute, &second, zone, &used) != 8 ||
        static_cast<std::size_t>(used) != text.size() || std::strcmp(zone, "GMT") != 0)
        return -1;
    int monthIndex = -1;
    for (int i = 0; i < 12; ++i)
        if (std::strcmp(month, kMonths[i]) == 0) monthIndex = i;
    if (monthIndex < 0 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return -1;
    return daysFromCivil(year, monthIndex + 1, day) * 86400 + hour * 3600LL + minute * 60LL +
           second;
}

void TrustedClock::listenToServerAnswers() {
    HxNetworking::setServerDateListener([](const std::string& date) { noteServerDate(date); });
}

bool TrustedClock::noteServerDate(const std::string& dateHeader) {
    if (dateHeader.empty()) return false;
    const long long server = parseHttpDate(dateHeader);
    if (server < 0) {
        engine::log("server time not read: Date \"%s\" is not an HTTP date",
                    dateHeader.substr(0, 64).c_str());
        return false;
    }
    if (server < kEarliestServerTime || server > kLatestServerTime) {
        engine::log("server time refused: %lld lies outside the times the game keeps", server);
        return false;
    }
    DataKeeper* keeper = DataKeeper::getInstance();
    const long long lastSeen = keeper->getServerTimeSeen();
    if (isTrusted() && server < lastSeen - kSlackSeconds) {
        engine::log("server time refused: %lld is %lld s behind the last answer", server,
                    lastSeen - server);
        return false;
    }
    keeper->setServerTimeOffset(server - engine::Clock::now());
    keeper->setServerTimeSeen(static_cast<long>(server));
    return true;
}

long long TrustedClock::now() {
    const long long device = engine::Clock::now();
    const DataKeeper* keeper = DataKeeper::getInstance();
    const long long corrected = device + keeper->getServerTimeOffset();
    return freshAt(corrected, keeper->getServerTimeSeen()) ? corrected : device;
}

bool TrustedClock::isTrusted() {
    const DataKeeper* keeper = DataKeeper::getInstance();
    return freshAt(engine::Clock::now() + keeper->getServerTimeOffset(),
                   keeper->getServerTimeSeen());
}
