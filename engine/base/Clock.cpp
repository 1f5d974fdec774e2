/*
 * Supplies time and random numbers from two process-wide objects, a replaceable time function and
 * one generator, each built on first use.
 */
#include "engine/base/Clock.h"

#include <random>

namespace engine {

namespace {
std::function<std::int64_t()>& clockSource() {
    static std::function<std::int64_t()> source;
    return source;
}
std::mt19937& generator() {
    static std::mt19937 gen(std::random_device{}());
    return gen;
}
}  // namespace

std::int64_t Clock::now() {
    // An empty function tests false, which selects the system clock.
    if (clockSource()) return clockSource()();
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::tm Clock::localTime(std::int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    // Starts zeroed, so a failed conversion does not return uninitialised fields.
    std::tm result{};
    localtime_r(&t, &result);
    return result;
}

void Clock::setSource(std::function<std::int64_t()> source) {
    clockSource() = std::move(source);
}

std::uint32_t Random::next32() {
    return static_cast<std::uint32_t>(generator()());
}

std::uint32_t Random::next31() {
    // Drops the lowest bit: the largest value, 2^32 - 1, becomes 2^31 - 1.
    return next32() >> 1;
}

void Random::seed(std::uint32_t s) {
    generator().seed(s);
}

}  // namespace engine
