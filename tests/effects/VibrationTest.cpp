// Haptics through the VibrationManager: each kind, the spacing of light impacts by game time,
// and the on/off switch as controls reach it.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "effects/AudioEffectsTypes.h"
#include "effects/VibrationManager.h"
#include "platform/audio/Haptics.h"
#include "platform/store/Preferences.h"

namespace vantle::testing {
namespace {

using Kinds = std::vector<HapticKind>;
using Operation = void (VibrationManager::*)();

// An engine whose haptics record, with a started VibrationManager.
struct VibrationFixture {
  Engine engine;
  RecordingHaptics* device = nullptr;
  VibrationManager* manager = nullptr;

  VibrationFixture() {
    RegisterAudioEffectsTypes();
    auto recording = std::make_unique<RecordingHaptics>();
    // The raw pointer is taken before the move, which leaves recording null. The haptics service
    // owns the device from then on, and this pointer only observes it.
    device = recording.get();
    engine.Service<Haptics>().SetBackend(std::move(recording));
    // The fixture adds no manager of its own. It takes the one Instance gives, and the frame that
    // follows lets it start before a test uses it.
    manager = &VibrationManager::Instance();
    Step();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
  }
  const Kinds& Played() const { return device->played(); }
};

TEST(VibrationManager, EachOperationPlaysItsHapticKind) {
  struct Case {
    const char* operation;
    Operation call;
    HapticKind kind;
  };
  const Case cases[] = {
      {"SmallVibration", &VibrationManager::SmallVibration, HapticKind::LightImpact},
      {"MediumVibration", &VibrationManager::MediumVibration, HapticKind::MediumImpact},
      {"StrongVibration", &VibrationManager::StrongVibration, HapticKind::HeavyImpact},
      {"Victory", &VibrationManager::Victory, HapticKind::Success},
      {"Fail", &VibrationManager::Fail, HapticKind::Failure},
  };
  for (const Case& c : cases) {
    // A new fixture per operation means the recorded list must hold exactly this one kind.
    VibrationFixture f;
    (f.manager->*c.call)();
    EXPECT_EQ(f.Played(), Kinds{c.kind}) << c.operation;
  }
}

TEST(VibrationManager, LightImpactsAreSpacedByGameTimeAndTheOnesInBetweenAreDropped) {
  struct Case {
    int framesApart;  // at 60 frames a second
    size_t played;
  };
  // Two frames, about 0.033 s, are still too close, and four frames, about 0.067 s, are far
  // enough. The table therefore brackets the spacing without fixing its exact length.
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 1}, Case{4, 2}, Case{30, 2}}) {
    VibrationFixture f;
    f.manager->SmallVibration();
    f.Step(c.framesApart);
    f.manager->SmallVibration();
    // Half a second more gives a delayed impact time to show up, which would raise the count.
    f.Step(30);  // nothing was queued
    EXPECT_EQ(f.Played().size(), c.played) << c.framesApart << " frames apart";
  }
}

TEST(VibrationManager, OnlyLightImpactsAreSpaced) {
  VibrationFixture f;
  f.manager->SmallVibration();
  f.manager->Victory();
  f.manager->MediumVibration();
  f.manager->MediumVibration();
  f.manager->StrongVibration();
  f.manager->Fail();
  f.manager->SmallVibration();
  // Seven calls leave six records: the second light impact falls in the same frame as the first
  // and is dropped, while the repeated medium impact is kept.
  EXPECT_EQ(f.Played(), (Kinds{HapticKind::LightImpact, HapticKind::Success, HapticKind::MediumImpact,
                               HapticKind::MediumImpact, HapticKind::HeavyImpact, HapticKind::Failure}));
}

TEST(VibrationManager, SwitchedOffNothingPlaysAndALightImpactDoesNotArmTheSpacing) {
  VibrationFixture f;
  // Writes the field directly, so the switch is off without going through ToggleVibration, which
  // also stores the setting.
  f.manager->useVibration = false;
  for (Operation call :
       {&VibrationManager::SmallVibration, &VibrationManager::MediumVibration,
        &VibrationManager::StrongVibration, &VibrationManager::Victory, &VibrationManager::Fail})
    (f.manager->*call)();
  EXPECT_TRUE(f.Played().empty());
  f.manager->ToggleVibration();
  f.manager->SmallVibration();  // in the same frame: no spacing was left behind
  EXPECT_EQ(f.Played(), Kinds{HapticKind::LightImpact});
}

TEST(VibrationManager, ControlsToggleTheSwitchByNameAndTwiceRestoresIt) {
  VibrationFixture f;
  ASSERT_TRUE(f.manager->useVibration);
  for (bool expected : {false, true}) {
    // The method is found by its name as text, so renaming it breaks controls that refer to it
    // even though the code still compiles.
    ASSERT_TRUE(Invoke(*f.manager, "ToggleVibration", 0));
    f.Step();
    EXPECT_EQ(f.manager->useVibration, expected);
  }
  // Switching vibration on or off plays no haptic of its own.
  EXPECT_TRUE(f.Played().empty());
}

TEST(VibrationManager, WhileGameTimeStandsStillTheSpacingDoesNotRunOut) {
  VibrationFixture f;
  f.manager->SmallVibration();
  f.engine.clock().timeScale = 0;
  f.Step(60);
  f.manager->SmallVibration();
  // Sixty frames at scale 0 add no game time, so the second impact still counts as simultaneous
  // with the first and is dropped.
  EXPECT_EQ(f.Played().size(), 1u);
  f.engine.clock().timeScale = 1;
  // Four frames of running time are enough, matching the spacing table above.
  f.Step(4);
  f.manager->SmallVibration();
  EXPECT_EQ(f.Played().size(), 2u);
}

// The player's switch outlives the run; until it is touched, the configured value holds.
TEST(VibrationManager, TheSwitchIsStoredForTheNextRun) {
  VibrationFixture f;
  // Nothing is stored merely by starting the manager; the key appears with the first toggle.
  EXPECT_FALSE(Preferences::HasKey(VibrationManager::kSettingKey));
  f.manager->ToggleVibration();
  // The toggle reaches the preference store at once but is still waiting to be saved.
  EXPECT_TRUE(Preferences::StoreOf(f.engine).HasUnsavedChanges());
  // The fallback is 1, so reading 0 proves that the value came from the store.
  EXPECT_EQ(Preferences::GetInt(VibrationManager::kSettingKey, 1), 0);
}

}  // namespace
}  // namespace vantle::testing
