/*
 * Turns the state of the save store into a short reason, where an empty one means progress is
 * being saved. Follow puts that reason on a label and shows or hides the warning to match.
 */
#include "ui/SaveNote.h"

#include "platform/store/Preferences.h"

namespace vantle {

std::string_view SaveNote::Reason(StoreAccess access, bool saveFailing) {
  switch (access) {
    case StoreAccess::kSaving:
      return saveFailing ? "SAVING FAILED, TRYING AGAIN" : "";
    case StoreAccess::kReadOnly:
      return "THE SAVE IS READ-ONLY";
#ifdef __EMSCRIPTEN__  // a browser's copies are its tabs, and its storage no folder
    case StoreAccess::kHeldByAnother:
      return "ANOTHER TAB HOLDS THE SAVE";
    case StoreAccess::kUnavailable:
      return "PROGRESS IS NOT SAVED IN THIS BROWSER";
#else
    case StoreAccess::kHeldByAnother:
      return "ANOTHER COPY OF THE GAME HOLDS THE SAVE";
    case StoreAccess::kUnavailable:
      return "THE SAVE FOLDER CANNOT BE USED";
#endif
  }
  // Reached only by a value outside the cases above, which shows no warning.
  return "";
}

std::string_view SaveNote::Reason() { return Reason(Preferences::Access(), Preferences::SaveFailing()); }

void SaveNote::Follow(const Ref<GameObject>& shown, const Ref<TextLabel>& label) {
  const std::string_view why = Reason();
  // Follow runs every frame from the menu, so it writes only on a change.
  if (TextLabel* text = label.Get(); text && text->text != why) text->text = why;
  // Being active while there is no reason, or inactive while there is one, is the mismatch to
  // correct.
  if (GameObject* object = shown.Get(); object && object->activeSelf() == why.empty())
    object->SetActive(!why.empty());
}

}  // namespace vantle
