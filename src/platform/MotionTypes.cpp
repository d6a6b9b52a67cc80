/*
 * Gives the animator, tween and spline, with the two enumerations that belong to them, their
 * registered names. Animator and tween also get operations that can be called by name.
 */
#include "platform/MotionTypes.h"

#include "platform/Animator.h"
#include "platform/Registration.h"
#include "platform/Spline.h"
#include "platform/Tween.h"

namespace vantle {

void RegisterMotionTypes() {
  // Each pair ties a text to its enumerator; scene files hold the text, so changing one here
  // breaks the files that use it.
  RegisterEnum<AnimatorParameterType>("AnimatorParameterType", {{"Float", AnimatorParameterType::Float},
                                                                {"Int", AnimatorParameterType::Int},
                                                                {"Bool", AnimatorParameterType::Bool},
                                                                {"Trigger", AnimatorParameterType::Trigger}});
  RegisterEnum<TweenKind>("TweenKind", {{"Position", TweenKind::Position},
                                        {"LocalPosition", TweenKind::LocalPosition},
                                        {"Scale", TweenKind::Scale},
                                        {"Color", TweenKind::Color},
                                        {"Alpha", TweenKind::Alpha}});
  Register<Animator>("Animator")
      .Operation("SetTrigger", &Animator::SetTrigger)
      .Operation("ResetTrigger", &Animator::ResetTrigger);
  // These four are the tween operations reachable by name; another Tween method needs its own
  // entry here before a binding can find it.
  Register<Tween>("Tween")
      .Operation("PlayForward", &Tween::PlayForward)
      .Operation("PlayBackward", &Tween::PlayBackward)
      .Operation("GoTo", &Tween::GoTo)
      .Operation("Stop", &Tween::Stop);
  Register<Spline>("Spline");
}

}  // namespace vantle
