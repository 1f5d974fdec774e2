// The random scatter of the repeating stages of composite effects: a point
// with each coordinate uniform in [-50, 50), from the 31-bit random source.
#pragma once

#include <cstdint>

#include "engine/base/Types.h"

// One coordinate from a 31-bit random value: value / 2^31 x 100 - 50.
float offsetFromRandom31(std::uint32_t value);
engine::Vec2 randomEffectOffset();
