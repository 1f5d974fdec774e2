// Per-iteration timing for frame benchmarks: Google Benchmark's own figures
// are means, and a frame budget is about the median and the slow tail.
//
//     timeEach(state, [&] { /* untimed set-up */ }, [&] { /* one frame */ });
//
// reports median_us, p99_us and the process's peak_rss_MB as counters.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace bench {

inline double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Times `timed` per iteration after an untimed `prepare`.
template <class Prepare, class Timed>
void timeEach(benchmark::State& state, Prepare prepare, Timed timed) {
    std::vector<double> micros;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        timed();
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * micros.size()))];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}

}  // namespace bench
