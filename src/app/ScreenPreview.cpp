#include "app/ScreenPreview.h"

#include "flow/VantleController.h"
#include "platform/objects/Log.h"
#include "ui/FailedScreen.h"
#include "ui/InGameScreen.h"
#include "ui/MenuScreen.h"
#include "ui/VictoryScreen.h"

namespace vantle {

const std::vector<std::string>& ScreenNames() {
  static const std::vector<std::string> names{"menu", "ingame", "victory", "failed"};
  return names;
}

bool PreviewScreen(const std::string& name) {
  const VantleController* controller = VantleController::Current();
  if (!controller || controller->currentScreen.IsEmpty()) return false;
  if (name == "menu") return true;  // already up
  if (name == "ingame")
    UiWindow::Show<InGameScreen>();
  else if (name == "victory")
    UiWindow::Show<VictoryScreen>();
  else if (name == "failed")
    UiWindow::Show<FailedScreen>();
  else
    Log::Error("No screen called '{}'", name);
  return true;
}

}  // namespace vantle
