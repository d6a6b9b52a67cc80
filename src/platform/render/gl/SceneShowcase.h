#pragma once
// A busy scene of the game's kind, built from engine components only: 8 armies (a leader
// with its army size over its head and 500 soldiers between them) among 20 buildings with
// numbers, on a ground plane, seen from above and behind. The draw benchmark measures it
// and the look check renders it to a picture.

namespace vantle {

class Engine;

struct ShowcaseCounts {
  int soldiers = 500;
  int leaders = 8;
  int buildings = 20;
};

// Adds the scene to the engine's active scene: camera (tagged "MainCamera"), sun, ground,
// figures and buildings. Deterministic: the same counts give the same scene.
void BuildShowcaseScene(Engine& engine, const ShowcaseCounts& counts = {});

}  // namespace vantle
