#pragma once
// InGameUIChecker: keeps its object on exactly while the in-game screen is current. It
// follows the controller's screen changes from its first frame; when it goes, it removes
// only its own handler, so the other checkers keep following.

#include "platform/objects/Component.h"

namespace vantle {

class UiWindow;

class InGameUIChecker : public Component {
 public:
  void OnStart() override;
  void OnDestroy() override;

  void CheckUI(UiWindow* obj);
};

}  // namespace vantle
