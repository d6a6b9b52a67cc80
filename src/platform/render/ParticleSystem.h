#pragma once
// ParticleSystem: sparks, dust and confetti. Particles live in world space: once emitted they
// no longer follow the emitter. Each frame (scaled time, in OnUpdate) every particle ages,
// moves by its velocity and is pulled down by gravity; one past its lifetime is removed.
//
// A cycle lasts `duration` seconds: it starts with `burstCount` particles at once and emits
// `emissionRate` per second while it runs; a looping system starts the next cycle when one
// ends. isPlaying() is true while a cycle runs or any particle is alive, so a burst that has
// stopped emitting still counts as playing until its last particle is gone.
//
// Disabling the component (or its object) stops it and takes its particles away; with
// playOnAwake it plays again when enabled.
//
// Randomness comes from the engine's generator, so a seeded run emits the same particles.
// A copy (Instantiate) takes the settings only: it starts with no particles, and plays when
// it wakes only if playOnAwake says so.

#include <glm/vec3.hpp>
#include <vector>

#include "platform/objects/Color.h"
#include "platform/objects/Component.h"

namespace vantle {

// Where particles start and which way they fly.
enum class ParticleShape {
  Sphere,  // from a random point inside `radius` of the emitter, outwards in every direction
  Cone,    // from a disc of `radius` across the emitter, within `angle` of its forward (+z)
};

struct Particle {
  glm::vec3 position{0};  // world units
  glm::vec3 velocity{0};  // world units per second
  Color color = Color::White();
  float size = 1;      // diameter in world units
  float age = 0;       // seconds since emission
  float lifetime = 1;  // seconds it lives in all, > 0
};

class ParticleSystem : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("startColor", startColor);
    v("startColors", startColors);
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("gravityModifier", gravityModifier);
    v("duration", duration);
    v("loop", loop);
    v("emissionRate", emissionRate);
    v("burstCount", burstCount);
    v("maxParticles", maxParticles);
    v("playOnAwake", playOnAwake);
    v("shape", shape);
    v("radius", radius);
    v("angle", angle);
  }

  Color startColor = Color::White();  // every particle's colour, unless startColors has some
  std::vector<Color> startColors;     // each particle takes one of these at random (confetti)
  float startLifetime = 5;            // seconds a particle lives [0.01, 60]
  float startSpeed = 5;               // world units per second at emission, >= 0
  float startSize = 1;                // diameter in world units [0.001, 100]
  float gravityModifier = 0;          // multiplies the 9.81 m/s² pull along -y; 0: none
  float duration = 5;                 // seconds of one cycle [0.01, 600]
  bool loop = true;                   // cycles repeat until Stop()
  float emissionRate = 10;            // particles per second while a cycle runs [0, 10000]
  int burstCount = 0;                 // particles emitted at once when a cycle starts [0, 10000]
  int maxParticles = 1000;            // alive at once; emission beyond it is dropped [0, 10000]
  bool playOnAwake = true;            // Play() each time the component becomes enabled
  ParticleShape shape = ParticleShape::Cone;
  float radius = 0;  // world units of the sphere or of the cone's base disc, >= 0
  float angle = 25;  // cone: degrees between forward and the outermost direction [0, 180]

  // Starts a cycle unless one is running.
  void Play();
  // Ends emission; particles alive go on until their lifetime is over.
  void Stop();
  // Removes every particle at once.
  void Clear();
  // Emits `count` particles now (within maxParticles), playing or not.
  void Emit(int count);

  bool isPlaying() const { return state_.emitting || !state_.particles.empty(); }
  bool isEmitting() const { return state_.emitting; }
  // Seconds into the current cycle.
  float time() const { return state_.cycleTime; }
  // The particles alive, in emission order.
  const std::vector<Particle>& particles() const { return state_.particles; }

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  // Live state, which a copy does not take over: a copy starts idle and empty.
  struct Runtime {
    std::vector<Particle> particles;
    bool emitting = false;
    float cycleTime = 0;  // seconds into the current cycle
    float owed = 0;       // the fraction of a particle emissionRate has built up
    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(const Runtime&) = delete;
  };

  void StartCycle();
  void Age(float dt);
  void RunEmission(float dt);
  Particle Spawn() const;

  Runtime state_;
};

}  // namespace vantle
