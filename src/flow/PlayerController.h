#pragma once
// PlayerController: makes sure one VantlePlayer exists, made from a template when the scenes
// bring none, and keeps it across scene loads.

#include "flow/VantlePlayer.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace vantle {

class PlayerController : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("vantlePlayerPrefab", vantlePlayerPrefab);
  }

  void OnCreate() override;
  // For a scene that brings its own player: the kept one takes its place.
  void FindPlayerAndChangeIt();

  static inline Ref<PlayerController> instance;
  Ref<VantlePlayer> vantlePlayerPrefab;  // a template; may be empty
  Ref<VantlePlayer> currentVantlePlayer;
};

}  // namespace vantle
