/*
 * Activates the dialog first, then refreshes its switch icons.
 */
#include "ui/SettingsPopup.h"

namespace vantle {

void SettingsPopup::Show() {
  UiPopup::Show();
  icons.SetupAll();
}

}  // namespace vantle
