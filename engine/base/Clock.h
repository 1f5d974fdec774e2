// The current time and the random source, both replaceable for tests.
//
// Game code never calls time() or rand() directly: it asks Clock and Random,
// so a test can fix the date and the dice.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

namespace engine {

class Clock {
  public:
    // Whole seconds since the Unix epoch.
    static std::int64_t now();
    // Local calendar time of `seconds` (in the process's time zone).
    static std::tm localTime(std::int64_t seconds);
    // Replaces the source of now(); an empty function restores the system clock.
    static void setSource(std::function<std::int64_t()> source);
};

class Random {
  public:
    // Uniform over [0, 2^32).
    static std::uint32_t next32();
    // Uniform over [0, 2^31).
    static std::uint32_t next31();
    // Restarts the generator from a seed; the same seed gives the same numbers.
    static void seed(std::uint32_t seed);
};

}  // namespace engine
