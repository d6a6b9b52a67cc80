/*
 * Forwards the time and frame-rate calls to the running engine's clock, found anew on each call,
 * so they throw std::logic_error when no engine exists.
 */
#include "platform/objects/Clock.h"

#include <algorithm>

#include "platform/objects/Engine.h"

namespace vantle {

namespace {
Clock& Now() { return Engine::Current().clock(); }
}  // namespace

float Time::deltaTime() { return Now().deltaTime; }
float Time::unscaledDeltaTime() { return Now().unscaledDeltaTime; }
double Time::time() { return Now().time; }
double Time::unscaledTime() { return Now().unscaledTime; }
double Time::realtimeSinceStartup() { return Now().realtimeSinceStartup; }
float Time::timeScale() { return Now().timeScale; }
void Time::SetTimeScale(float scale) { Now().timeScale = std::max(0.0f, scale); }
float Time::fixedDeltaTime() { return Now().fixedDeltaTime; }
// The floor keeps the step positive: 0 is stored as 0.0001, which means about 10,000 physics steps
// per scaled second.
void Time::SetFixedDeltaTime(float seconds) { Now().fixedDeltaTime = std::max(1e-4f, seconds); }
uint64_t Time::frameCount() { return Now().frameCount; }

int Application::targetFrameRate() { return Now().targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { Now().targetFrameRate = framesPerSecond; }

}  // namespace vantle
