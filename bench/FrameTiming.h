#pragma once
// Timing of whole engine frames for the benchmarks.

#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/objects/Engine.h"

namespace vantle {

// Steps `engine` one frame of 1/60 s per benchmark iteration; the mean cost of a frame in
// microseconds.
inline double MeanFrameMicroseconds(benchmark::State& state, Engine& engine) {
  double microseconds = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    engine.Frame(1.0 / 60);
    microseconds +=
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
  }
  return microseconds / static_cast<double>(state.iterations());
}

}  // namespace vantle
