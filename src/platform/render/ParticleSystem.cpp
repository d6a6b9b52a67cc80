/*
 * Simulates particles on the CPU, one step per frame. OnUpdate first ages and moves the living
 * particles, then runs emission, which turns elapsed time into whole particles and starts the next
 * cycle's burst when a looping cycle ends. Timed emission, bursts and direct calls all pass
 * through Emit, which enforces the cap, and Spawn, which draws the random values.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/objects/Engine.h"

namespace vantle {

namespace {

const glm::vec3 kGravity{0, -9.81f, 0};
// Keeps a zero or negative duration from cycling without end within one frame.
constexpr float kShortestCycle = 1e-3f;
constexpr float kShortestLifetime = 1e-4f;

}  // namespace

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  // Stop alone would leave the living particles in place, so Clear has to follow.
  Stop();
  Clear();
}

void ParticleSystem::Play() {
  if (state_.emitting) return;
  // A fresh start drops the leftover fraction of a particle. Looping calls StartCycle directly and
  // keeps it, so the rate stays even across cycles.
  state_.owed = 0;
  StartCycle();
}

void ParticleSystem::Stop() { state_.emitting = false; }

void ParticleSystem::Clear() { state_.particles.clear(); }

void ParticleSystem::StartCycle() {
  state_.emitting = true;
  state_.cycleTime = 0;
  Emit(burstCount);
}

void ParticleSystem::Emit(int count) {
  // The difference goes negative if maxParticles is lowered below the number alive; then nothing
  // is emitted.
  const int room = std::max(0, maxParticles - static_cast<int>(state_.particles.size()));
  const int made = std::min(count, room);
  for (int i = 0; i < made; ++i) state_.particles.push_back(Spawn());
}

Particle ParticleSystem::Spawn() const {
  RandomGenerator& random = Engine::Current().random();
  const Transform& emitter = transform();
  glm::vec3 offset{0};
  glm::vec3 direction{0, 0, 1};
  if (shape == ParticleShape::Sphere) {
    direction = random.OnUnitSphere();
    // Volume grows with the cube of the radius, so a random 0.125 gives half the radius, which
    // encloses an eighth of the ball.
    offset = direction * (radius * std::cbrt(random.Value()));  // uniform over the ball
  } else {
    // Uniform over the spherical cap within `angle` of forward.
    const float cosTheta = random.Range(std::cos(glm::radians(std::clamp(angle, 0.0f, 180.0f))), 1.0f);
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float phi = random.Range(0.0f, glm::two_pi<float>());
    const glm::vec2 disc = random.InsideUnitCircle() * radius;
    direction = emitter.rotation() * glm::vec3(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    offset = emitter.rotation() * glm::vec3(disc, 0);
  }
  Particle particle;
  particle.position = emitter.position() + offset;
  particle.velocity = direction * startSpeed;
  particle.color = startColors.empty()
                       ? startColor
                       : startColors[std::min(startColors.size() - 1,
                                              static_cast<size_t>(random.Value() * startColors.size()))];
  particle.size = startSize;
  particle.lifetime = std::max(startLifetime, kShortestLifetime);
  return particle;
}

void ParticleSystem::OnUpdate() {
  const float dt = Engine::Current().clock().deltaTime;
  // Ageing comes first so that particles emitted this frame start at age 0 and stay at their spawn
  // position until the next one.
  Age(dt);
  RunEmission(dt);
}

void ParticleSystem::Age(float dt) {
  const glm::vec3 pull = kGravity * gravityModifier;
  auto& particles = state_.particles;
  for (Particle& particle : particles) {
    particle.age += dt;
    particle.position += particle.velocity * dt;
    particle.velocity += pull * dt;
  }
  particles.erase(std::remove_if(particles.begin(), particles.end(),
                                 [](const Particle& particle) { return particle.age >= particle.lifetime; }),
                  particles.end());
}

void ParticleSystem::RunEmission(float dt) {
  const float cycle = std::max(duration, kShortestCycle);
  float remaining = dt;
  while (state_.emitting && remaining > 0) {
    // A step never crosses a cycle's end. With a cycle of 1, cycleTime 0.9 and dt 0.25, 0.1
    // finishes this cycle and 0.15 runs in the next.
    const float step = std::min(remaining, cycle - state_.cycleTime);
    state_.owed += std::max(0.0f, emissionRate) * step;
    const int due = static_cast<int>(state_.owed);
    // The fraction carries over: at rate 10 and dt 0.016 each frame adds 0.16, so the seventh
    // reaches 1.12, emits one and keeps 0.12.
    state_.owed -= static_cast<float>(due);
    Emit(due);
    state_.cycleTime += step;
    remaining -= step;
    if (state_.cycleTime < cycle - 1e-6f) break;
    if (loop) {
      StartCycle();
    } else {
      state_.emitting = false;
    }
  }
}

}  // namespace vantle
