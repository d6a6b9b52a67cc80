#pragma once
// Times the physics step alone: `move` places the colliders for each step outside the timing.
// Manual time, so the benchmark reports the steps and nothing else; returns the mean in µs.

#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/physics/Physics.h"

namespace vantle::bench {

template <typename Move>
double TimePhysicsSteps(benchmark::State& state, PhysicsWorld& world, Move&& move) {
  double microseconds = 0;
  for (auto _ : state) {
    move();
    const auto begin = std::chrono::steady_clock::now();
    world.Step();
    const double step =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
    microseconds += step;
    state.SetIterationTime(step / 1e6);
  }
  return microseconds / static_cast<double>(state.iterations());
}

}  // namespace vantle::bench
