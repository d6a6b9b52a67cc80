// Sound files as content: the checker reports every clip that would not play in full and every
// sound that names no clip file; a run plays on without them, never waiting on a pipe.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioFixture.h"
#include "ContentFolder.h"
#include "SceneText.h"
#include "platform/EngineRegistration.h"
#include "platform/audio/OpenAlAudio.h"
#include "platform/content/ContentLibrary.h"

namespace vantle::testing {
namespace {

// Relative to the working directory, so the tests have to run where the content folder lies.
const char* const kShippedClip = "content/sounds/coin.wav";

// The places in the list matter, since the expected pointers end in them: 0 has its file, 1 names
// a file that is not there, and 2 names a path.
const char* const kSoundsScene = R"({"objects": [{"components": [{"type": "AudioController", "fields": {
  "sounds": [{"id": "Coin", "clip": "coin.wav"}, {"id": "Boom", "clip": "boom.wav"},
             {"id": "Up", "clip": "../coin.wav"}]}}]}]})";

// The faulty files under sounds/ are named by no sound of the scene, so the check has to go
// through the folder as well as through the scenes' fields.
TEST(SoundFiles, TheCheckReportsEveryClipThatDoesNotPlayInFullAndEverySoundWithoutItsFile) {
  RegisterEngineTypes();
  ContentFolder folder;
  const std::string clip = ReadText(kShippedClip);
  // ReadText gives an empty text for a file it cannot read, and half of that would be no cut-off
  // clip.
  ASSERT_GT(clip.size(), 100u);
  folder.Write("build.json", R"({"scenes": ["Sounds"]})");
  folder.Write("scenes/Sounds.json", kSoundsScene);
  folder.Write("sounds/coin.wav", clip);
  // The front half keeps the header, which still declares the samples of the whole file.
  folder.Write("sounds/cut.wav", clip.substr(0, clip.size() / 2));
  folder.Write("sounds/garbage.wav", "RIFF, then not a wave at all");
  folder.Replace("sounds/folder.wav", NotAFile::Directory);
  // Set up before the pipe takes its place, so the watch covers the whole check.
  PipeWatch watch(folder.Path("sounds/pipe.wav"));
  folder.Replace("sounds/pipe.wav", NotAFile::Pipe);

  Engine engine;
  ContentLibrary library(engine, folder.root);
  std::string report;
  // The newline after each problem lets the search below match a message to its very end.
  for (const ContentProblem& problem : library.CheckAll()) report += problem.ToString() + "\n";
  const std::string sounds = folder.File("scenes/Sounds.json") + "#/objects/0/components/0/fields/sounds/";
  for (const std::string expected : {
           folder.File("sounds/cut.wav") + "#: the file is cut off: it ends before its samples do",
           folder.File("sounds/garbage.wav") + "#: not a WAV file",
           folder.File("sounds/folder.wav") + "#: a directory, not a file",
           folder.File("sounds/pipe.wav") + "#: a named pipe (FIFO), not a file",
           sounds + "1/clip: no file " + folder.File("sounds/boom.wav") + " (file not found)",
           sounds + "2/clip: '../coin.wav' is not a file name (letters, digits, space, '_', '-' and '.')",
       })
    EXPECT_NE(report.find(expected + "\n"), std::string::npos) << expected << "\nin:\n" << report;
  // A problem of the file itself has '#' right after its name. Searching for the name alone would
  // hit the report about '../coin.wav'.
  EXPECT_EQ(report.find("coin.wav#"), std::string::npos) << report;
  EXPECT_FALSE(watch.Opened());

  // A run loads the scene all the same: a missing sound only goes unheard.
  const Scene scene = engine.scenes().CreateScene("Sounds", -1, false);
  // The same folder that fails the check builds without a problem.
  EXPECT_TRUE(library.BuildScene("Sounds", scene).empty());
}

TEST(SoundFiles, AClipThatIsNoFileIsReportedOnceAndTheOtherSoundsPlayOn) {
  // The final 0 leaves a value that the environment already sets.
  setenv("ALSOFT_DRIVERS", "null", 0);  // mixes without a sound card
  ContentFolder folder;
  folder.Write("coin.wav", ReadText(kShippedClip));
  folder.Replace("folder.wav", NotAFile::Directory);
  folder.Replace("loop.wav", NotAFile::LinkLoop);
  PipeWatch watch(folder.Path("pipe.wav"));
  folder.Replace("pipe.wav", NotAFile::Pipe);
  std::unique_ptr<AudioBackend> backend = MakeOpenAlAudio(folder.root);
  // The silent device starts no voice, so the play of Coin below could not succeed.
  if (dynamic_cast<SilentAudio*>(backend.get())) GTEST_SKIP() << "OpenAL opened no output here";
  AudioFixture f;
  f.audio.SetBackend(std::move(backend));
  f.audio.AddSounds({Sound("Pipe", "pipe.wav"), Sound("Folder", "folder.wav"), Sound("Loop", "loop.wav"),
                     Sound("Coin", "coin.wav")});

  LogCapture log;
  // Six plays in two rounds over three clips, yet three errors in the log: the second round is
  // refused without a word.
  for (int i = 0; i < 2; ++i)
    for (const char* id : {"Pipe", "Folder", "Loop"}) EXPECT_TRUE(f.audio.Play(id).IsEmpty()) << id;
  // A clip that plays after the refusals shows that they did not spoil the device.
  EXPECT_FALSE(f.audio.Play("Coin").IsEmpty());
  EXPECT_FALSE(watch.Opened()) << "the pipe was opened: the game would have waited for a writer";
  EXPECT_EQ(log.Count(spdlog::level::err, "'pipe.wav': a named pipe (FIFO), not a file"), 1);
  EXPECT_EQ(log.Count(spdlog::level::err, "'folder.wav': a directory, not a file"), 1);
  EXPECT_EQ(log.Count(spdlog::level::err, "'loop.wav': a loop of symbolic links"), 1);
  EXPECT_EQ(log.ErrorCount(), 3);
}

}  // namespace
}  // namespace vantle::testing
