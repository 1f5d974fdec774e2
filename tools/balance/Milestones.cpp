/*
 * Turns the milestones of a finished simulation into markdown text: a summary heading, a table of
 * selected monster kinds and a table of bosses. Times in both tables go through the same
 * formatter, which picks the unit by size and marks moments that never came.
 */
#include "Milestones.h"

#include <cstdio>

namespace balance {

// The unit follows the length: 1800 s gives "30 min", 5400 s gives "1.5 h", and from 48 hours on
// days are used, so 172800 s gives "2.0 d".
std::string describe(const Moment& moment) {
    if (!moment.reached()) return "—";
    char text[32];
    const double hours = moment.seconds / 3600;
    if (hours < 1) {
        std::snprintf(text, sizeof text, "%.0f min", moment.seconds / 60);
    } else if (hours < 48) {
        std::snprintf(text, sizeof text, "%.1f h", hours);
    } else {
        std::snprintf(text, sizeof text, "%.1f d", hours / 24);
    }
    return text;
}

std::string report(const std::string& profile, const Milestones& m, double simulatedDays) {
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line,
                  "## %s (%.1f days simulated, %.1f h played, %lld field taps, %lld movies, "
                  "%lld fevers, %lld battles)\n\n",
                  profile.c_str(), simulatedDays, m.playedSeconds / 3600, m.fieldTaps, m.movies,
                  m.fevers, m.battles);
    out += line;
    out += "| kind | first bought after | at level |\n|---|---|---|\n";
    for (int kind : {1, 10, 20, 30}) {
        auto it = m.kinds.find(kind);
        // A kind never bought still gets its row, with a dash and level 0 from the default Moment.
        const Moment moment = it == m.kinds.end() ? Moment{} : it->second;
        std::snprintf(line, sizeof line, "| %d | %s | %lld |\n", kind, describe(moment).c_str(),
                      moment.level);
        out += line;
    }
    out +=
        "\n| boss | opened after | at level | taps needed then | first beaten after | at level "
        "|\n|---|---|---|---|---|---|\n";
    // The map is ordered by boss number, so the rows are too.
    for (const auto& [boss, b] : m.bosses) {
        // Without a row in the list there can be no victory, so the reason takes the place of the
        // time and the level stays blank.
        if (b.unreachable) {
            std::snprintf(line, sizeof line, "| %d | %s | %lld | %lld | no row in the list | |\n",
                          boss, describe(b.opened).c_str(), b.opened.level, b.tapsNeededWhenOpened);
        } else {
            std::snprintf(line, sizeof line, "| %d | %s | %lld | %lld | %s | %lld |\n", boss,
                          describe(b.opened).c_str(), b.opened.level, b.tapsNeededWhenOpened,
                          describe(b.beaten).c_str(), b.beaten.level);
        }
        out += line;
    }
    return out + "\n";
}

}  // namespace balance
