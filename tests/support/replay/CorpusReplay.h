// Replays a fuzz corpus, and seeded mutations of it, through a fuzz entry
// point, so every build exercises the entry points without libFuzzer.
//
// Mutations are byte changes, inserts from an alphabet of characters the
// parser treats specially, erases and truncations, from a fixed seed, so a
// failure replays the same way. Alphabets are string_views so that they may
// hold NUL bytes: a plain literal would stop at the first one.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace graz::test {

using FuzzTarget = void (*)(const std::uint8_t*, std::size_t);

struct MutationPlan {
    std::string_view alphabet;  // may contain NUL
    int mutationsPerSeed = 100;
    unsigned seed = 1;
};

inline std::vector<std::string> readCorpus(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        out.push_back(s.str());
    }
    return out;
}

inline std::string mutate(std::string m, std::string_view alphabet, std::mt19937& rng) {
    for (int edits = 1 + static_cast<int>(rng() % 3); edits > 0 && !m.empty(); --edits) {
        std::size_t at = rng() % m.size();
        switch (rng() % 4) {
            case 0:
                m[at] = static_cast<char>(rng());
                break;
            case 1:
                m.insert(at, 1, alphabet[rng() % alphabet.size()]);
                break;
            case 2:
                m.erase(at, 1);
                break;
            default:
                m.resize(at);
                break;
        }
    }
    return m;
}

inline void replayCorpus(const std::filesystem::path& folder, FuzzTarget target,
                         const MutationPlan& plan) {
    auto seeds = readCorpus(folder);
    ASSERT_FALSE(seeds.empty()) << "empty corpus " << folder;
    ASSERT_FALSE(plan.alphabet.empty());
    std::mt19937 rng(plan.seed);
    auto run = [&](const std::string& input) {
        target(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    };
    for (const std::string& seed : seeds) {
        run(seed);
        for (int i = 0; i < plan.mutationsPerSeed; ++i) run(mutate(seed, plan.alphabet, rng));
    }
}

}  // namespace graz::test
