// Fuzz entry points, shared by the libFuzzer programs (clang) and the corpus
// replay test (any compiler). Each one traps when a property fails, so both
// the fuzzer and the sanitizers see it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace graz::server::fuzz {

// decodeForm must not crash; what it accepts must survive encode + decode.
void formDecoder(const std::uint8_t* data, std::size_t size);
// Any request to the API (first byte picks the route, the rest is the body)
// gets a known status and a JSON answer; refusals carry "detail".
void apiRequest(const std::uint8_t* data, std::size_t size);
// A save the server accepts is restored exactly as picojson reads it.
void saveRoundTrip(const std::uint8_t* data, std::size_t size);

}  // namespace graz::server::fuzz
