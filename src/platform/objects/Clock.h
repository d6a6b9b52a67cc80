#pragma once
// The frame clock. Scaled time drives gameplay, timers and per-frame sequences; the unscaled
// clock drives timed sequences and interface fades.

#include <cstdint>

namespace vantle {

struct Clock {
  float deltaTime = 0;          // scaled seconds of this frame (fixedDeltaTime inside a fixed step)
  float unscaledDeltaTime = 0;  // real seconds of this frame, after the maximumDeltaTime cap
  double time = 0;              // scaled seconds since start
  double unscaledTime = 0;      // unscaled seconds since start, as stepped by frames
  double realtimeSinceStartup = 0;
  float timeScale = 1;                   // 0 stops scaled time; negative values are taken as 0
  float fixedDeltaTime = 0.02f;          // seconds of scaled time per physics step
  float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame (a stall) counts as this long
  int targetFrameRate = -1;              // -1: no cap beyond vsync
  uint64_t frameCount = 0;               // frames begun so far; the first frame is 1
};

// Reads and writes of the current engine's clock.
namespace Time {
float deltaTime();
float unscaledDeltaTime();
double time();
double unscaledTime();
double realtimeSinceStartup();
float timeScale();
void SetTimeScale(float scale);
float fixedDeltaTime();
void SetFixedDeltaTime(float seconds);
uint64_t frameCount();
}  // namespace Time

namespace Application {
int targetFrameRate();
void SetTargetFrameRate(int framesPerSecond);
}  // namespace Application

}  // namespace vantle
