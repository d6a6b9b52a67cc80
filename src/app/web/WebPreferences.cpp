/*
 * Combines the browser's storage state with the inner store's own to tell whether saves last.
 */
#include "app/web/WebPreferences.h"

namespace vantle {

StoreAccess WebPreferences::Access() const {
  switch (browser_) {
    case BrowserSave::kHeld:
      return StoreAccess::kHeldByAnother;
    case BrowserSave::kNone:
      return StoreAccess::kUnavailable;
    case BrowserSave::kSaving:
    case BrowserSave::kFailing:
      break;
  }
  return store_->Access();
}

// Held or unavailable storage gives false here, since Access already reports it.
bool WebPreferences::SaveFailing() const {
  return Access() == StoreAccess::kSaving && (browser_ == BrowserSave::kFailing || store_->SaveFailing());
}

}  // namespace vantle
