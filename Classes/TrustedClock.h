// The time the game counts by: the device clock, corrected by the game
// server's time when an answer came recently.
//
// Every answer of the game's server carries its time (the HTTP "Date" header).
// noteServerDate keeps the offset between that time and the device clock in
// the player state (this device only; a takeover leaves it). now() is the
// device clock plus that offset while it is fresh: its server time at most a
// day old and not in the future, as the corrected clock reads it. A device
// clock moved after the last answer makes the offset stale (the corrected
// time leaves that window), and then, or before any answer, now() is the
// device clock itself.
//
// Server times are refused (one log line, the offset kept) when the header
// is not an HTTP date, lies outside 2024 to January 2038, or goes back by
// more than a minute behind the last one while that one is fresh.
#pragma once

#include <cstdint>
#include <string>

class TrustedClock {
  public:
    static constexpr long long kFreshSeconds = 24LL * 3600;
    static constexpr long long kSlackSeconds = 60;
    static constexpr long long kEarliestServerTime = 1704067200;  // 2024-01-01
    static constexpr long long kLatestServerTime = INT32_MAX;

    // Seconds since the epoch of an HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT"),
    // or -1 when `text` is not one.
    static long long parseHttpDate(const std::string& text);
    // Takes the offset from a server answer's Date header; false when there
    // is none or it is refused.
    static bool noteServerDate(const std::string& dateHeader);
    // Makes every answer of the game's server reach noteServerDate (at launch).
    static void listenToServerAnswers();
    // The device clock, corrected while a fresh offset is held.
    static long long now();
    static bool isTrusted();
};
