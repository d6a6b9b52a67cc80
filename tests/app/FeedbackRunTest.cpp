// The feel of a whole level as shipped, played by the autoplay bot headless: what the
// player sees, hears and feels comes in the order of play, and what it hears is sound.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/TempDir.h"
#include "effects/CameraShake.h"
#include "effects/TextPool.h"
#include "effects/TextPrefab.h"
#include "flow/GameFixture.h"
#include "platform/audio/Audio.h"
#include "platform/content/ContentLibrary.h"
#include "platform/objects/Clock.h"

namespace vantle::testing {
namespace {

// Watches one run frame by frame and writes down each moment as it first shows.
struct Observer {
  RecordingAudio* audio = nullptr;
  RecordingHaptics* haptics = nullptr;
  std::vector<std::string> moments;
  size_t soundsSeen = 0;
  size_t hapticsSeen = 0;
  std::vector<bool> textsPlaying;
  bool shaking = false;
  bool slowed = false;
  bool victory = false;

  explicit Observer(Engine& engine) {
    auto recordingAudio = std::make_unique<RecordingAudio>();
    audio = recordingAudio.get();
    engine.Service<Audio>().SetBackend(std::move(recordingAudio));
    auto recordingHaptics = std::make_unique<RecordingHaptics>();
    haptics = recordingHaptics.get();
    engine.Service<Haptics>().SetBackend(std::move(recordingHaptics));
  }

  // Within a frame, in the order the feedback plays them: texts, shakes, time, sounds,
  // haptics, then the screens.
  void Look() {
    LookAtTexts();
    if (const CameraShakeUI* shaker = CameraShakeUI::TryInstance()) {
      if (shaker->shaking() && !shaking)
        moments.push_back(shaker->shakeAmount == shaker->smallShakeAmount ? "small shake" : "big shake");
      shaking = shaker->shaking();
    }
    const bool slow = Time::timeScale() > 0 && Time::timeScale() < 1;
    if (slow && !slowed) moments.push_back("slow motion");
    slowed = slow;
    for (; soundsSeen < audio->sounds().size(); ++soundsSeen)
      moments.push_back("sound " + audio->sounds()[soundsSeen].sound.id);
    for (; hapticsSeen < haptics->played().size(); ++hapticsSeen)
      moments.push_back(std::string("haptic ") + ToString(haptics->played()[hapticsSeen]));
    if (Showing<VictoryScreen>() && !victory) moments.push_back("victory screen");
    victory = Showing<VictoryScreen>();
  }

  void LookAtTexts() {
    const TextPool* pool = FindFirst<TextPool>();
    if (!pool) return;
    textsPlaying.resize(pool->instantiatedPrefabs.size(), false);
    for (size_t i = 0; i < pool->instantiatedPrefabs.size(); ++i) {
      const TextPrefab* text = pool->instantiatedPrefabs[i].Get();
      const bool playing = text && !text->IsAvailable();
      if (playing && !textsPlaying[i]) moments.push_back("text " + text->text->text);
      textsPlaying[i] = playing;
    }
  }

  // Whether `expected` comes in `moments` in this order, other moments between them.
  bool InOrder(const std::vector<std::string>& expected) const {
    size_t at = 0;
    for (const std::string& moment : moments)
      if (at < expected.size() && moment == expected[at]) ++at;
    return at == expected.size();
  }
};

std::string Joined(const std::vector<std::string>& moments) {
  std::string all;
  for (const std::string& moment : moments) all += moment + "; ";
  return all;
}

// Whether a 16-bit PCM WAV file holds any sample that is not silence.
bool HoldsSound(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string riff(bytes.begin(), bytes.end());
  const size_t data = riff.find("data");
  if (data == std::string::npos) return false;
  for (size_t i = data + 8; i + 1 < bytes.size(); i += 2) {
    const auto sample =
        static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
    if (sample > 64 || sample < -64) return true;
  }
  return false;
}

TEST(FeedbackRun, AutoplayedLevelRecruitsCapturesAndWinsWithTheirFeedbackInOrderAndIsNotSilent) {
  const TempDir temp;
  AppOptions options;
  options.headless = true;
  options.autoplay = true;
  options.seed = 11;
  options.dataDir = temp.path.string();
  App app(options);
  ASSERT_TRUE(app.ready());
  Observer observer(app.engine());
  const double until = Time::time() + 8 * 60;
  while (!observer.victory && Time::time() < until) {
    app.RunFrame();
    observer.Look();
  }
  ASSERT_TRUE(observer.victory) << "no victory in 8 minutes";

  const std::vector<std::string>& seen = observer.moments;
  EXPECT_TRUE(observer.InOrder({"text +1", "sound Pop", "text +1", "sound Pop", "sound Hit", "small shake",
                                "sound Capture", "haptic MediumImpact", "slow motion", "sound Victory",
                                "haptic Success", "victory screen"}))
      << Joined(seen);
  // The victory's slow motion has eased back to normal time by the time the screen shows.
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);

  // A quick run of recruits climbs in pitch.
  float highest = 0;
  for (const RecordedSound& sound : observer.audio->sounds())
    if (sound.sound.id == "Pop") highest = std::max(highest, sound.pitch);
  EXPECT_GT(highest, 1.05f);

  // What the device was asked to play is sound, not silence.
  const std::filesystem::path sounds = ContentOf(app.engine()).root() / "sounds";
  ASSERT_FALSE(observer.audio->sounds().empty());
  for (const RecordedSound& sound : observer.audio->sounds())
    EXPECT_TRUE(HoldsSound(sounds / sound.sound.clip)) << sound.sound.clip;
}

}  // namespace
}  // namespace vantle::testing
