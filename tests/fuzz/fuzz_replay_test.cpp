// Replays the fuzz corpus, and seeded mutations of it, through the fuzz entry
// points, so every build exercises them (libFuzzer itself needs clang).
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "CorpusReplay.h"
#include "FuzzTargets.h"

namespace {

using namespace std::string_view_literals;

// JSON's own characters, NUL, a byte that is not UTF-8, and the first letters
// of true, false and null.
constexpr std::string_view kJsonAlphabet = "{}[]\":,\\-+.0123456789eE\x00\xff tfn"sv;
static_assert(kJsonAlphabet.find('\0') != std::string_view::npos);
static_assert(kJsonAlphabet.back() == 'n');

std::string corpus(const char* name) {
    return std::string(GRAZ_FUZZ_CORPUS) + "/" + name;
}

TEST(GameFuzzReplay, JsonDocument) {
    graz::test::replayCorpus(corpus("json"), graz::fuzz::jsonDocument, {kJsonAlphabet, 500, 11});
}

TEST(GameFuzzReplay, SaveRestore) {
    graz::test::replayCorpus(corpus("save"), graz::fuzz::saveRestore, {kJsonAlphabet, 60, 11});
}

}  // namespace
