#pragma once
// CaptureAnimation: on the building template, plays a change of owner instead of swapping
// it: the tent and the state marker blend from the former owner's colours to the new ones
// while the tent and the emblem (the building's flag) pop, over `duration` seconds of game
// time. The building itself has its new colour and materials from the moment it is taken;
// the animation paints over them on the renderers' own copies and hands the shared
// materials back at its end. A hit that restarts the tent's own squash meanwhile has the
// tent's scale.

#include <memory>

#include <glm/vec3.hpp>

#include "core/Colors.h"
#include "platform/objects/AnimationCurve.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Transform.h"
#include "platform/render/Material.h"

namespace vantle {

class Building;
class Renderer;

class CaptureAnimation : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("emblem", emblem);
    v("duration", duration);
    v("tentPop", tentPop);
    v("emblemPop", emblemPop);
    v("pop", pop);
  }

  void OnCreate() override;  // listens to the building on its object
  void OnUpdate() override;

  void Play(Building* building, Colors former);
  bool IsPlaying() const { return _elapsed >= 0; }

  Ref<Transform> emblem;  // popped with the tent; may be empty
  float duration = 0.3f;  // seconds of game time
  float tentPop = 0.18f;  // the tent's growth at the height of the pop, a share of its size
  float emblemPop = 0.6f;
  // Progress (0..1) to the pop's share: up quickly, eased back by the end.
  AnimationCurve pop = AnimationCurve({{0, 0, 6, 6}, {0.3f, 1, 0, 0}, {1, 0, 0, 0}});

 private:
  struct Blend {
    Ref<Renderer> renderer;
    std::shared_ptr<Material> from;
    std::shared_ptr<Material> to;
  };

  void Apply(float progress);
  void Finish();
  bool Squashing() const;

  Ref<Building> _building;
  Blend _tent;
  Blend _marker;
  glm::vec3 _tentRest{1};
  glm::vec3 _emblemRest{1};
  float _elapsed = -1;  // seconds into the animation; negative while idle
};

}  // namespace vantle
