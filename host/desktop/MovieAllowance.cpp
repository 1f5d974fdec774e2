/*
 * Limits movies by counting stored start times in rolling windows. available() only reads, while
 * record() adds the present time and rewrites the file with just the last day's entries, which
 * keeps it small. record() does not test the limits itself, so callers have to ask available()
 * first.
 */
#include "host/desktop/MovieAllowance.h"

#include <vector>

#include "engine/base/Clock.h"
#include "engine/platform/FileUtils.h"
#include "host/desktop/JsonFile.h"

namespace host {
namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

std::string allowancePath() {
    return engine::FileUtils::getInstance().getWritablePath() + "movies.json";
}

// The start times of the last day's movies; older or unreadable entries are
// dropped.
std::vector<std::int64_t> shownWithinADay(std::int64_t now) {
    std::vector<std::int64_t> times;
    const picojson::object file = readJsonObject(allowancePath());
    auto shown = file.find("shown");
    if (shown == file.end() || !shown->second.is<picojson::array>()) return times;
    // The bound is strict, so a movie exactly 86400 seconds old no longer counts: with now at
    // 100000, a time of 13600 is dropped and 13601 stays.
    for (const picojson::value& time : shown->second.get<picojson::array>())
        if (time.is<std::int64_t>() && time.get<std::int64_t>() > now - kDay)
            times.push_back(time.get<std::int64_t>());
    return times;
}

}  // namespace

bool MovieAllowance::available() const {
    const std::int64_t now = engine::Clock::now();
    const std::vector<std::int64_t> day = shownWithinADay(now);
    int lastHour = 0;
    for (std::int64_t time : day)
        if (time > now - kHour) ++lastHour;
    // Both windows need room: with the default limits, six movies in the last hour block the next
    // one although the day has 24 left.
    return lastHour < limits_.perHour && static_cast<int>(day.size()) < limits_.perDay;
}

void MovieAllowance::record() const {
    const std::int64_t now = engine::Clock::now();
    picojson::array times;
    for (std::int64_t time : shownWithinADay(now)) times.emplace_back(time);
    times.emplace_back(now);
    writeJsonObject(allowancePath(), picojson::object{{"shown", picojson::value(times)}});
}

}  // namespace host
