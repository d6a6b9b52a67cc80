#include "effects/HideMeshOnAwake.h"

#include "platform/objects/GameObject.h"

namespace vantle {

void HideMeshOnAwake::OnCreate() {
  // What an editor fills in when the component is added: the object's own renderer.
  if (renderer.IsEmpty())
    if (Renderer* own = GetComponent<Renderer>()) renderer = Ref<Renderer>(own);
  if (Renderer* hidden = renderer.Get()) hidden->SetEnabled(false);
}

}  // namespace vantle
