#pragma once
// Haptics in a browser: the Vibration API where the browser has it (phones' Chrome and
// Firefox); elsewhere the call does nothing. The game's haptics switch is above this.

#include "platform/audio/Haptics.h"

namespace vantle {

class WebHaptics : public HapticsBackend {
 public:
  void Play(HapticKind kind) override;
};

}  // namespace vantle
