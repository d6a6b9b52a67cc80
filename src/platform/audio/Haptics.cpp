/*
 * Passes haptic requests to a replaceable backend, which starts as a recorder so that Play has a
 * target from construction on.
 */
#include "platform/audio/Haptics.h"

#include "platform/objects/Log.h"

namespace vantle {

namespace {

class NoHaptics : public HapticsBackend {
 public:
  void Play(HapticKind) override {}
};

}  // namespace

const char* ToString(HapticKind kind) {
  switch (kind) {
    case HapticKind::LightImpact:
      return "LightImpact";
    case HapticKind::MediumImpact:
      return "MediumImpact";
    case HapticKind::HeavyImpact:
      return "HeavyImpact";
    case HapticKind::Success:
      return "Success";
    case HapticKind::Failure:
      return "Failure";
  }
  // Reached just for a value outside the enumeration.
  return "unknown";
}

Haptics::Haptics(Engine&) : backend_(std::make_unique<RecordingHaptics>()) {}

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
  // Null becomes a NoHaptics, so backend_ is never null and Play can dereference it without a
  // check.
  backend_ = backend ? std::move(backend) : std::make_unique<NoHaptics>();
}

}  // namespace vantle

namespace vantle {

void LoggingHaptics::Play(HapticKind kind) { Log::Info("Haptic: {}", ToString(kind)); }

}  // namespace vantle
