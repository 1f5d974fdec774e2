// Replays the fuzz corpus, and seeded mutations of it, through the fuzz
// entry points, so every build exercises them (libFuzzer itself needs clang).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "fuzz/FuzzTargets.h"

namespace graz::server::fuzz {
namespace {

// Feeds each corpus file to a fuzz entry point unchanged and then in 300 mutated copies. Each test
// names a corpus directory and a target; replay loads the directory through corpus and hands the
// raw bytes to the target. The targets return nothing to compare, so a bad input shows only as a
// crash or a failure raised inside the target.
constexpr int kMutationsPerSeed = 300;

std::vector<std::string> corpus(const std::string& name) {
    std::vector<std::string> out;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(GRAZ_FUZZ_CORPUS) + "/" + name)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        out.push_back(s.str());
    }
    return out;
}

// Byte flips, inserts of reserved characters and truncations, from a fixed seed.
void replay(const std::string& name, void (*target)(const std::uint8_t*, std::size_t)) {
    auto seeds = corpus(name);
    // An empty directory would otherwise pass without the target running once.
    ASSERT_FALSE(seeds.empty());
    // One generator serves all seeds, so adding a file can change the mutations of those read
    // after it.
    std::mt19937 rng(7);
    const std::string special = "%&=+{}[]\":,\\0123456789e-.\x00\xff";
    for (const std::string& seed : seeds) {
        target(reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size());
        for (int i = 0; i < kMutationsPerSeed; ++i) {
            std::string m = seed;
            // One to three edits. A truncation at 0 empties the string and must end the loop,
            // because rng() % m.size() would then divide by zero.
            for (int edits = 1 + static_cast<int>(rng() % 3); edits > 0 && !m.empty(); --edits) {
                size_t at = rng() % m.size();
                switch (rng() % 3) {
                    case 0:
                        m[at] = static_cast<char>(rng());
                        break;
                    case 1:
                        m.insert(at, 1, special[rng() % special.size()]);
                        break;
                    default:
                        m.resize(at);
                        break;
                }
            }
            target(reinterpret_cast<const std::uint8_t*>(m.data()), m.size());
        }
    }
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
