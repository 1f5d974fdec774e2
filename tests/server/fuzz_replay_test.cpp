// Replays the fuzz corpus, and seeded mutations of it, through the fuzz
// entry points, so every build exercises them (libFuzzer itself needs clang).
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "CorpusReplay.h"
#include "fuzz/FuzzTargets.h"

namespace graz::server::fuzz {
namespace {

using namespace std::string_view_literals;

constexpr int kMutationsPerSeed = 300;

// The form's and JSON's reserved characters, NUL and a byte that is not UTF-8.
constexpr std::string_view kReservedAlphabet = "%&=+{}[]\":,\\0123456789e-.\x00\xff"sv;
static_assert(kReservedAlphabet.find('\0') != std::string_view::npos);
static_assert(kReservedAlphabet.back() == '\xff');

void replay(const char* name, graz::test::FuzzTarget target) {
    graz::test::replayCorpus(std::string(GRAZ_FUZZ_CORPUS) + "/" + name, target,
                             {kReservedAlphabet, kMutationsPerSeed, 7});
}

TEST(FuzzReplay, FormDecoder) {
    replay("form", formDecoder);
}
TEST(FuzzReplay, ApiRequest) {
    replay("api", apiRequest);
}
TEST(FuzzReplay, SaveRoundTrip) {
    replay("save", saveRoundTrip);
}

}  // namespace
}  // namespace graz::server::fuzz
