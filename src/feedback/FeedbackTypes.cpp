/*
 * Ties each feedback component to the name it is registered under and sets bounds on some of its
 * numeric fields, using the same field strings that the component's Fields passes.
 */
#include "feedback/FeedbackTypes.h"

#include "feedback/CaptureAnimation.h"
#include "feedback/FightSound.h"
#include "feedback/LeaderFall.h"
#include "feedback/MomentFeedback.h"
#include "feedback/PlayFail.h"
#include "platform/content/Registration.h"

namespace vantle {

void RegisterFeedbackTypes() {
  Register<MomentFeedback>("MomentFeedback").Range("momentTextSize", 1, 300).Range("recruitTextSize", 1, 300);
  Register<FightSound>("FightSound");
  Register<PlayFail>("PlayFail");
  Register<CaptureAnimation>("CaptureAnimation")
      .Range("duration", 0.05f, 5)
      .Range("tentPop", 0, 1)
      .Range("emblemPop", 0, 2);
  // Zero stays outside the duration range because LeaderFall divides the elapsed time by it.
  Register<LeaderFall>("LeaderFall").Range("duration", 0.05f, 5).Range("angle", 0, 180);
}

}  // namespace vantle
