#pragma once
// Timing of whole engine frames for the benchmarks.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "platform/objects/Engine.h"

namespace vantle {

// Microseconds per frame: the mean, and the 99th percentile, which the frames where much
// happens at once (many agents searching a path) set.
struct FrameTimes {
  double mean = 0;
  double p99 = 0;
};

// The value below which `fraction` of `samples` lie (nearest rank); 0 when there are none.
inline double Percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0;
  const auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(samples.size())));
  const size_t index = std::clamp<size_t>(rank, 1, samples.size()) - 1;
  std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(index), samples.end());
  return samples[index];
}

// Steps `engine` one frame of 1/60 s per benchmark iteration and reports "p99_us" next to
// whatever the caller reports from the mean.
inline FrameTimes TimeFrames(benchmark::State& state, Engine& engine) {
  std::vector<double> samples;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    engine.Frame(1.0 / 60);
    samples.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
  }
  FrameTimes times;
  for (const double sample : samples) times.mean += sample;
  times.mean /= static_cast<double>(std::max<size_t>(samples.size(), 1));
  times.p99 = Percentile(std::move(samples), 0.99);
  state.counters["p99_us"] = times.p99;
  return times;
}

// The mean cost of a frame in microseconds (the p99 goes to the counters).
inline double MeanFrameMicroseconds(benchmark::State& state, Engine& engine) {
  return TimeFrames(state, engine).mean;
}

}  // namespace vantle
