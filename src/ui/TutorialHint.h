#pragma once
// TutorialHint: the hand that shows a new player the stick on the menu of the first level. It
// shows `hand` (which carries the TutorialMovement) until a level has been started, kept in
// the preference store ("TutorialDone") so it stays gone after a restart of the game; a
// counter past the first level counts as started too. With reduce motion on, the hand rests
// on the middle of the figure, where the stick is touched, instead of moving.

#include "core/PersistentInt.h"
#include "effects/TutorialMovement.h"
#include "platform/objects/Ref.h"

namespace vantle {

class UiWindow;

class TutorialHint : public Component {
 public:
  static constexpr const char* kDoneKey = "TutorialDone";

  template <typename V>
  void Fields(V& v) {
    v("hand", hand);
  }

  void OnCreate() override;  // listens for the in-game screen
  void OnUpdate() override;

  // Whether the hint is still to be shown: no level started yet.
  bool Pending();

  Ref<TutorialMovement> hand;
  PersistentInt tutorialDone{kDoneKey, 0, 0, 1};

 private:
  void OnScreenLoaded(UiWindow* window);
};

}  // namespace vantle
