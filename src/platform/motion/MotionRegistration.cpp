/*
 * Pairs text names with the motion enumerators, component types and callable methods, so that they
 * can be looked up by name. The three enumerations are registered first, then the components with
 * their operations. Tween also gets limits for one numeric field.
 */
#include "platform/motion/MotionRegistration.h"

#include "platform/content/Registration.h"
#include "platform/motion/Animator.h"
#include "platform/motion/Spline.h"
#include "platform/motion/Tween.h"
#include "platform/objects/AnimationCurve.h"

namespace vantle {

void RegisterMotionTypes() {
  // The strings are paired with the enumerators by hand, so a new WrapMode value needs its own
  // entry here.
  RegisterEnum<WrapMode>(
      "WrapMode", {{"Clamp", WrapMode::Clamp}, {"Loop", WrapMode::Loop}, {"PingPong", WrapMode::PingPong}});
  RegisterEnum<AnimatorParameterType>("AnimatorParameterType", {{"Float", AnimatorParameterType::Float},
                                                                {"Int", AnimatorParameterType::Int},
                                                                {"Bool", AnimatorParameterType::Bool},
                                                                {"Trigger", AnimatorParameterType::Trigger}});
  RegisterEnum<TweenKind>("TweenKind", {{"Position", TweenKind::Position},
                                        {"LocalPosition", TweenKind::LocalPosition},
                                        {"Scale", TweenKind::Scale},
                                        {"Color", TweenKind::Color},
                                        {"Alpha", TweenKind::Alpha},
                                        {"AnchoredPosition", TweenKind::AnchoredPosition}});
  Register<Animator>("Animator")
      .Operation("SetTrigger", &Animator::SetTrigger)
      .Operation("ResetTrigger", &Animator::ResetTrigger);
  // Only the methods listed here are registered as operations. The range refers to its field by
  // the name that Tween::Fields gives it, so renaming the field means changing both places.
  Register<Tween>("Tween")
      .Operation("PlayForward", &Tween::PlayForward)
      .Operation("PlayBackward", &Tween::PlayBackward)
      .Operation("GoTo", &Tween::GoTo)
      .Operation("Stop", &Tween::Stop)
      .Range("duration", 0, 60);
  Register<Spline>("Spline");
}

}  // namespace vantle
