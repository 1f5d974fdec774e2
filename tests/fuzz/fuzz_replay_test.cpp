// Replays the fuzz corpus, and seeded mutations of it, through the fuzz entry
// points, so every build exercises them (libFuzzer itself needs clang).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzTargets.h"

namespace {

using Target = void (*)(const std::uint8_t*, std::size_t);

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

// Byte changes, inserts of JSON's own characters and truncations, from a
// fixed seed, so a failure replays the same way.
void replay(const std::string& name, Target target, int mutationsPerSeed) {
    auto seeds = corpus(name);
    ASSERT_FALSE(seeds.empty());
    std::mt19937 rng(11);
    const std::string special = "{}[]\":,\\-+.0123456789eE\x00\xff tfn";
    auto run = [&](const std::string& input) {
        target(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    };
    for (const std::string& seed : seeds) {
        run(seed);
        for (int i = 0; i < mutationsPerSeed; ++i) {
            std::string m = seed;
            for (int edits = 1 + static_cast<int>(rng() % 3); edits > 0 && !m.empty(); --edits) {
                size_t at = rng() % m.size();
                switch (rng() % 4) {
                    case 0:
                        m[at] = static_cast<char>(rng());
                        break;
                    case 1:
                        m.insert(at, 1, special[rng() % special.size()]);
                        break;
                    case 2:
                        m.erase(at, 1);
                        break;
                    default:
                        m.resize(at);
                        break;
                }
            }
            run(m);
        }
    }
}

TEST(GameFuzzReplay, JsonDocument) {
    replay("json", graz::fuzz::jsonDocument, 500);
}

TEST(GameFuzzReplay, SaveRestore) {
    replay("save", graz::fuzz::saveRestore, 60);
}

}  // namespace
