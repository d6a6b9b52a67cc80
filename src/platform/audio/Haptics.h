#pragma once
// The haptics library: plays one of the phone's haptic patterns by kind. The device sits
// behind HapticsBackend (a phone's haptic engine, a browser's vibration call); a bare engine
// records what it was asked to play, which is what tests and desktop runs see.

#include <memory>
#include <vector>

#include "platform/objects/EngineService.h"

namespace vantle {

enum class HapticKind { LightImpact, MediumImpact, HeavyImpact, Success, Failure };

const char* ToString(HapticKind kind);

class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  virtual void Play(HapticKind kind) = 0;
};

// Keeps every haptic it is asked to play, in order.
class RecordingHaptics : public HapticsBackend {
 public:
  void Play(HapticKind kind) override { played_.push_back(kind); }
  const std::vector<HapticKind>& played() const { return played_; }
  void Clear() { played_.clear(); }

 private:
  std::vector<HapticKind> played_;
};

// The desktop's haptics: a computer has no motor to buzz, so each haptic is logged at
// information level ("Haptic: light impact").
class LoggingHaptics : public HapticsBackend {
 public:
  void Play(HapticKind kind) override;
};

class Haptics : public EngineService {
 public:
  explicit Haptics(Engine&);

  void Play(HapticKind kind) { backend_->Play(kind); }
  // The device (by default a RecordingHaptics); nullptr plays nothing.
  void SetBackend(std::unique_ptr<HapticsBackend> backend);
  HapticsBackend& backend() { return *backend_; }

 private:
  std::unique_ptr<HapticsBackend> backend_;
};

}  // namespace vantle
