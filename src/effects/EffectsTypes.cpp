#include "effects/EffectsTypes.h"

#include "effects/EffectsController.h"
#include "effects/TextManager.h"
#include "effects/TextPool.h"
#include "effects/TextPrefab.h"
#include "platform/content/Registration.h"

namespace vantle {

void RegisterEffectsTypes() {
  Register<TextPrefab>("TextPrefab");
  Register<TextPool>("TextPool").Range("poolsize", 1, 200);
  Register<TextManager>("TextManager");
  Register<EffectsController>("EffectsController");
}

}  // namespace vantle
