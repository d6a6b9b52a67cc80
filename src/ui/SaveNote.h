#pragma once
// SaveNote: says that progress is not being saved, and why: the store cannot save this run
// (read-only, held by another copy of the game, unusable) or its saves fail (a full disk).
// Checked every frame, so the note comes with the first failing save and goes with the first
// one that works. In play it is a small line that takes no tap and dims nothing; the menu
// shows the same reason in its warning.

#include <string_view>

#include "platform/interface/TextLabel.h"
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Ref.h"
#include "platform/store/PreferenceStore.h"

namespace vantle {

class SaveNote : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("note", note);
    v("reason", reason);
  }

  void OnUpdate() override { Follow(note, reason); }

  // Why progress is not saved; empty while it is. A literal: asked every frame, it allocates
  // nothing.
  static std::string_view Reason(StoreAccess access, bool saveFailing);
  // The same for the engine's store now.
  static std::string_view Reason();
  // Switches `shown` on with the reason in `label` while there is one, off otherwise.
  static void Follow(const Ref<GameObject>& shown, const Ref<TextLabel>& label);

  Ref<GameObject> note;   // switched on while progress is not saved
  Ref<TextLabel> reason;  // why not
};

}  // namespace vantle
