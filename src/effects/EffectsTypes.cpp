/*
 * Enters the floating texts, particle effects, camera shakes, level look and time control in the
 * content registry, with the operations scene bindings call by name.
 */
#include "effects/EffectsTypes.h"

#include "effects/CameraShake.h"
#include "effects/EffectsController.h"
#include "effects/HideMeshOnAwake.h"
#include "effects/LevelLook.h"
#include "effects/TextManager.h"
#include "effects/TextPool.h"
#include "effects/TextPrefab.h"
#include "effects/TimeManager.h"
#include "effects/TutorialMovement.h"
#include "platform/content/Registration.h"

namespace vantle {

void RegisterEffectsTypes() {
  Register<TextPrefab>("TextPrefab");
  Register<TextPool>("TextPool").Range("poolsize", 1, 200);
  Register<TextManager>("TextManager");
  Register<EffectsController>("EffectsController");
  Register<TutorialMovement>("TutorialMovement");
  Register<HideMeshOnAwake>("HideMeshOnAwake");
  // An intensity multiplies its colour: 0 puts that light out, 3 triples it. The limit of one
  // holds per scene, so two levels loaded together may each bring a look.
  Register<LevelLook>("LevelLook")
      .Range("sunIntensity", 0, 3)
      .Range("ambientIntensity", 0, 3)
      .MostPerScene(1);
  Register<TimeManager>("TimeManager");
  Register<CameraShakeUI>("CameraShakeUI")
      .Operation("SetBigShake", &CameraShakeUI::SetBigShake)
      .Operation("SetSmallShake", &CameraShakeUI::SetSmallShake);
  Register<CameraShake>("CameraShake").Operation("SetShake", &CameraShake::SetShake);
  // Runs the shake configured on the scene's CameraShake, so a binding needs no reference to it.
  Register<CameraShakeReceiver>("CameraShakeReceiver")
      .Operation("DoCameraShake", &CameraShakeReceiver::DoCameraShake);
}

}  // namespace vantle
