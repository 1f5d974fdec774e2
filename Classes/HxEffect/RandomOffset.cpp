#include "HxEffect/RandomOffset.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Clock.h"

float offsetFromRandom31(std::uint32_t value) {
    double unit = static_cast<double>(value) / 2147483648.0;
    // Rounding to float would turn the largest values into 50 itself.
    return std::min(static_cast<float>(unit * 100.0 - 50.0), std::nextafter(50.f, 0.f));
}

engine::Vec2 randomEffectOffset() {
    float x = offsetFromRandom31(engine::Random::next31());
    return {x, offsetFromRandom31(engine::Random::next31())};
}
