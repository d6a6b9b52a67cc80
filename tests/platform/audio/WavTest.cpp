// WAV decoding, the OpenAL device and haptics.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include <unistd.h>

#include "AudioFixture.h"
#include "Recorder.h"
#include "platform/EngineRegistration.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioRegistration.h"
#include "platform/audio/Haptics.h"
#include "platform/audio/OpenAlAudio.h"
#include "platform/content/ContentLibrary.h"

namespace vantle::testing {
namespace {

namespace fs = std::filesystem;

// ---- WAV files ----

struct Chunk {
  // Four characters, with a space filling up "fmt ". Riff writes them as they are, so any other
  // length would shift all that follows.
  std::string id;
  std::vector<uint8_t> body;
};

// Writes the low bytes of v, lowest first, as RIFF wants them: 22050 is 0x5622 and becomes 22 56
// 00 00 in four bytes. At most 4 bytes may be asked for, as a shift by 32 is undefined.
void Put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The 16 bytes of a plain format chunk. The two derived fields follow from the others: mono, 22050
// Hz and 16 bit give 44100 bytes per second and 2 per frame.
std::vector<uint8_t> Format(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits) {
  std::vector<uint8_t> body;
  Put(body, format, 2);
  Put(body, channels, 2);
  Put(body, rate, 4);
  Put(body, rate * channels * bits / 8, 4);  // bytes per second
  Put(body, channels * bits / 8u, 2);        // bytes per frame
  Put(body, bits, 2);
  return body;
}

// A RIFF WAVE file of `chunks`; a declared size larger than the body makes a cut-off file.
std::vector<uint8_t> Riff(const std::vector<Chunk>& chunks, uint32_t extraDeclared = 0) {
  // The size after "RIFF" stays 0 in all these files, so the decoder has to find its way by the
  // sizes of the chunks.
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  for (const Chunk& chunk : chunks) {
    out.insert(out.end(), chunk.id.begin(), chunk.id.end());
    // The extra size goes to the last chunk alone, recognised by its address in the vector: 10
    // bytes of samples with 1000 extra declare 1010.
    Put(out, static_cast<uint32_t>(chunk.body.size()) + (&chunk == &chunks.back() ? extraDeclared : 0), 4);
    out.insert(out.end(), chunk.body.begin(), chunk.body.end());
    // Chunks start at even offsets, so an odd body is followed by a zero that its size does not
    // count. A LIST of 5 bytes after the 12-byte header thus puts the next chunk at 26, not 25.
    // Nothing follows the last chunk, so it gets none.
    if (chunk.body.size() % 2 == 1 && &chunk != &chunks.back()) out.push_back(0);
  }
  return out;
}

std::vector<uint8_t> Samples(size_t bytes) {
  std::vector<uint8_t> samples(bytes);
  // A pattern instead of silence; it wraps at 256, so byte 37 is 259 - 256 = 3.
  for (size_t i = 0; i < bytes; ++i) samples[i] = static_cast<uint8_t>(i * 7);
  return samples;
}

// Two bytes per frame: the default 2205 frames are 4410 bytes, a tenth of a second at 22050 Hz.
std::vector<uint8_t> MonoWav(size_t frames = 2205) {
  return Riff({{"fmt ", Format(1, 1, 22050, 16)}, {"data", Samples(frames * 2)}});
}

TEST(Wav, DecodesPcmOfEveryPlayedShapeAndSkipsOtherChunks) {
  // 0xFFFE marks the extensible format, whose real format stands in the sub-format at the end of
  // the chunk.
  std::vector<uint8_t> extensible = Format(0xFFFE, 2, 44100, 16);
  Put(extensible, 22, 2);  // the extension's size
  Put(extensible, 16, 2);  // valid bits
  Put(extensible, 3, 4);   // channel mask
  Put(extensible, 1, 2);   // the sub-format: PCM
  // The plain 16 bytes and the 10 added above make 26. Growing to 40 fills the rest of the 16-byte
  // sub-format with zeros: 18 bytes up to the extension's size, and the 22 it declares.
  extensible.resize(40, 0);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    int channels, rate, bits;
    size_t bytes;
  };
  // In the cut-off row a frame of 16 bit stereo takes 4 bytes, so of the 10 bytes present 8 are
  // kept and the half frame is dropped. The row with an odd LIST fails if the decoder forgets the
  // padding byte.
  const Case cases[] = {
      {"mono 16", MonoWav(), 1, 22050, 16, 4410},
      {"stereo 8", Riff({{"fmt ", Format(1, 2, 11025, 8)}, {"data", Samples(300)}}), 2, 11025, 8, 300},
      {"odd chunk before the format",
       Riff({{"LIST", Samples(5)}, {"fmt ", Format(1, 1, 8000, 8)}, {"data", Samples(9)}}), 1, 8000, 8, 9},
      {"extensible", Riff({{"fmt ", extensible}, {"data", Samples(400)}}), 2, 44100, 16, 400},
      {"cut off mid-frame", Riff({{"fmt ", Format(1, 2, 22050, 16)}, {"data", Samples(10)}}, 1000), 2, 22050,
       16, 8},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto clip = DecodeWav(c.file, error);
    // Fatal, because the lines below read through the clip.
    ASSERT_TRUE(clip) << c.what << ": " << error;
    EXPECT_EQ(clip->channels, c.channels) << c.what;
    EXPECT_EQ(clip->sampleRate, c.rate) << c.what;
    EXPECT_EQ(clip->bitsPerSample, c.bits) << c.what;
    EXPECT_EQ(clip->samples.size(), c.bytes) << c.what;
  }
  std::string error;
  // 2205 frames at 22050 per second; the first row has already shown that this file decodes.
  EXPECT_DOUBLE_EQ(DecodeWav(MonoWav(2205), error)->Seconds(), 0.1);
}

TEST(Wav, RefusesWhatItCannotPlayWithTheReason) {
  std::vector<uint8_t> notWave = MonoWav();
  // Bytes 8 to 11 hold the kind of RIFF file, "WAVE" until here.
  std::memcpy(notWave.data() + 8, "AVI ", 4);
  std::vector<uint8_t> hugeChunk = Riff({{"JUNK", Samples(4)}});
  // The first chunk's id is at 12 to 15 and its size at 16 to 19. Adding such a size to a 32-bit
  // offset would wrap around, and the decoder must neither read past the end nor loop; with no
  // other chunk it finds no format.
  hugeChunk[16] = hugeChunk[17] = hugeChunk[18] = hugeChunk[19] = 0xFF;  // declares 4 GiB
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    const char* reason;
  };
  // Each reason is a piece of the message. A short format has 10 bytes where 16 are needed, and 3
  // bytes of samples are less than the 4 of one 16 bit stereo frame.
  const Case cases[] = {
      {"empty", {}, "not a WAV file"},
      {"another RIFF kind", notWave, "not a WAV file"},
      {"float samples", Riff({{"fmt ", Format(3, 1, 22050, 32)}, {"data", Samples(8)}}), "format 3"},
      {"24 bit", Riff({{"fmt ", Format(1, 1, 22050, 24)}, {"data", Samples(9)}}), "8 or 16 bit"},
      {"six channels", Riff({{"fmt ", Format(1, 6, 22050, 16)}, {"data", Samples(12)}}), "mono or stereo"},
      {"short format", Riff({{"fmt ", Samples(10)}, {"data", Samples(8)}}), "too short"},
      {"samples first", Riff({{"data", Samples(8)}, {"fmt ", Format(1, 1, 22050, 16)}}),
       "before their format"},
      {"no samples", Riff({{"fmt ", Format(1, 1, 22050, 16)}}), "no samples"},
      {"less than a frame", Riff({{"fmt ", Format(1, 2, 22050, 16)}, {"data", Samples(3)}}), "no samples"},
      {"no format", hugeChunk, "no format"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeWav(c.file, error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

// OpenAL places mono sounds in space and plays stereo ones without a position, so a stereo clip
// attached to an object would not seem to come from it.
TEST(Wav, EveryShippedClipIsMonoSoItCanBePlacedInTheWorld) {
  int clips = 0;
  for (const auto& entry : fs::directory_iterator("content/sounds")) {
    if (entry.path().extension() != ".wav") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    // The extra parentheses keep this from being read as the declaration of a function.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    std::string error;
    const auto clip = DecodeWav(bytes, error);
    ASSERT_TRUE(clip) << entry.path() << ": " << error;
    EXPECT_EQ(clip->channels, 1) << entry.path();
    EXPECT_GT(clip->Seconds(), 0.01) << entry.path();
    ++clips;
  }
  // Without this an empty folder would pass.
  EXPECT_GT(clips, 0);
}

// ---- the OpenAL device ----

// OpenAL Soft reads its driver list at its first call, which in this program is one of these
// tests. Its "null" driver mixes without a sound card, so the device code runs on CI too.
void UseNullOutput() { setenv("ALSOFT_DRIVERS", "null", 0); }

// A folder of clips for the device, removed again afterwards.
struct ClipFolder {
  // The process id keeps test programs that run at the same time out of each other's folder.
  fs::path path = fs::temp_directory_path() / ("vantle-audio-" + std::to_string(getpid()));
  ClipFolder() {
    fs::create_directories(path);
    const std::vector<uint8_t> tone = MonoWav();
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a device reads it.
    std::ofstream(path / "tone.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(tone.data()), tone.size());
    std::ofstream(path / "broken.wav") << "RIFF";
  }
  ~ClipFolder() { fs::remove_all(path); }
};

// The null driver is chosen before the device is opened, then a device name is asked for that no
// driver offers.
TEST(OpenAlAudio, WithoutADeviceItFallsBackToSilenceInOneLogLine) {
  UseNullOutput();
  LogCapture log;
  std::unique_ptr<AudioBackend> backend = MakeOpenAlAudio("content/sounds", "Vantle test: no such device");
  EXPECT_TRUE(dynamic_cast<SilentAudio*>(backend.get()));
  // The fallback is told once and as information, not as an error: the game goes on.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.HasInfo("the game runs without sound"));

  Engine engine;
  Audio& audio = engine.Service<Audio>();
  audio.SetBackend(std::move(backend));
  audio.AddSounds({Sound("Coin", "coin.wav")});
  // The silent device takes plays and pitch changes like any other, but its sounds never count as
  // playing and it logs no error.
  SoundHandle handle = audio.Play("Coin");
  handle.SetPitch(1.5f);
  EXPECT_FALSE(handle.IsPlaying());
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(OpenAlAudio, PlaysClipsFromItsFolderAndReportsEachUnplayableClipOnce) {
  UseNullOutput();
  ClipFolder folder;
  // The recording device of the fixture is replaced below, so what follows is judged by the
  // handles and the log.
  std::unique_ptr<AudioBackend> backend = MakeOpenAlAudio(folder.path);
  if (dynamic_cast<SilentAudio*>(backend.get())) GTEST_SKIP() << "OpenAL opened no output here";
  AudioFixture f;
  f.audio.SetBackend(std::move(backend));
  SoundDefinition loop = Sound("Tone", "tone.wav");
  // The tone lasts a tenth of a second and could end by itself before the checks below.
  loop.loop = true;  // a looping voice plays until stopped, however slow the machine
  f.audio.AddSounds({loop, Sound("Missing", "missing.wav"), Sound("Broken", "broken.wav")});

  GameObject& soldier = f.engine.CreateObject("Soldier");
  LogCapture log;
  // One clip feeds two voices, one centred and one placed at the soldier, so that stopping the
  // first can be seen to spare the second.
  SoundHandle centred = f.audio.Play("Tone");
  SoundHandle attached = f.audio.Play("Tone", soldier.transform());
  ASSERT_TRUE(centred.IsPlaying());
  ASSERT_TRUE(attached.IsPlaying());
  centred.SetPitch(1.3f);
  f.audio.SetMuted(true);
  soldier.transform().SetPosition({5, 0, 5});
  f.audio.Update({0, 16, -13}, glm::angleAxis(glm::radians(52.0f), glm::vec3(1, 0, 0)));
  EXPECT_TRUE(centred.IsPlaying() && attached.IsPlaying());
  centred.Stop();
  EXPECT_FALSE(centred.IsPlaying());
  EXPECT_TRUE(attached.IsPlaying());
  EXPECT_EQ(log.ErrorCount(), 0);

  // Two rounds, so that the counts of 1 below show the second one staying silent.
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(f.audio.Play("Missing").IsEmpty());
    EXPECT_TRUE(f.audio.Play("Broken").IsEmpty());
  }
  EXPECT_EQ(log.Count(spdlog::level::err, "cannot play the clip 'missing.wav': no such file"), 1);
  EXPECT_EQ(log.Count(spdlog::level::err, "cannot play the clip 'broken.wav': not a WAV file"), 1);
  Destroy(soldier);
  // The tone loops, so it is the loss of its object that ends it, noticed in this Update.
  f.audio.Update({0, 16, -13}, glm::quat(1, 0, 0, 0));
  EXPECT_FALSE(attached.IsPlaying());
}

// ---- haptics ----

TEST(Haptics, ABareEngineRecordsEveryHapticAndWithoutADeviceNothingPlays) {
  Engine engine;
  Haptics& haptics = engine.Service<Haptics>();
  const std::vector<HapticKind> kinds = {HapticKind::LightImpact, HapticKind::MediumImpact,
                                         HapticKind::HeavyImpact, HapticKind::Success, HapticKind::Failure};
  for (HapticKind kind : kinds) haptics.Play(kind);
  // The cast shows which device a fresh engine has; it gives null for any other kind.
  auto* recording = dynamic_cast<RecordingHaptics*>(&haptics.backend());
  ASSERT_TRUE(recording);
  EXPECT_EQ(recording->played(), kinds);

  // The recording device is given up here, so the pointer to it must not be used any more.
  haptics.SetBackend(nullptr);
  haptics.Play(HapticKind::Failure);  // goes nowhere, without failing
  EXPECT_FALSE(dynamic_cast<RecordingHaptics*>(&haptics.backend()));
}

}  // namespace
}  // namespace vantle::testing
