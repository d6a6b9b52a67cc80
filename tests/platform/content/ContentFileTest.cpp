// Damaged content files on disk: whatever stands where a file should be, or whatever number it
// holds, the checker and a run both report it with the file (and the JSON pointer) and go on:
// no exception escapes, no read waits on a pipe.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "ContentFolder.h"
#include "ContentTypes.h"
#include "SceneText.h"
#include "platform/content/ContentLibrary.h"

namespace vantle::testing {
namespace {

struct DamageCase {
  const char* name;
  const char* file;              // under the content folder
  std::optional<NotAFile> kind;  // what replaces the file; none: `from` becomes `to` in its text
  const char* from;
  const char* to;
  const char* problem;  // the problem after the file name: "#pointer: message"
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

std::string Lines(const std::vector<ContentProblem>& problems) {
  std::string all;
  for (const ContentProblem& problem : problems) all += problem.ToString() + "\n";
  return all;
}

void Damage(const ContentFolder& folder, const DamageCase& c) {
  if (c.kind) {
    folder.Replace(c.file, *c.kind);
    return;
  }
  std::string text = ReadText(folder.Path(c.file));
  const size_t at = text.find(c.from);
  ASSERT_NE(at, std::string::npos) << c.from << " in " << c.file;
  folder.Write(c.file, text.replace(at, std::string(c.from).size(), c.to));
}

// What a run says: the build list's problems, then the log of loading every scene of it.
std::string RunReport(const std::filesystem::path& root) {
  Engine engine;
  LogCapture log;
  SetContent(engine, std::make_unique<ContentLibrary>(engine, root));
  std::string report = Lines(ContentOf(engine).RegisterBuild(engine.scenes()));
  if (report.empty()) {
    for (const char* scene : {"Everything", "Turrets"}) {
      engine.scenes().LoadSceneAsync(scene);
      engine.Frame(1.0 / 60);
    }
  }
  for (const LogLine& line : log.Lines()) report += line.text + "\n";
  return report;
}

class DamagedContent : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedContent, IsReportedByTheCheckerAndByARunWithTheFileAndThePlace) {
  RegisterContentTestTypes();
  const DamageCase& c = GetParam();
  ContentFolder folder(kTestContent);
  Damage(folder, c);
  const std::string expected = folder.File(c.file) + c.problem;
  std::unique_ptr<PipeWatch> watch;
  if (c.kind == NotAFile::Pipe) watch = std::make_unique<PipeWatch>(folder.Path(c.file));

  std::string checked;
  {
    Engine engine;
    ContentLibrary library(engine, folder.root);
    EXPECT_NO_THROW(checked = Lines(library.CheckAll()));
  }
  EXPECT_NE(checked.find(expected + "\n"), std::string::npos) << "expected " << expected << "\nin:\n"
                                                              << checked;

  std::string run;
  EXPECT_NO_THROW(run = RunReport(folder.root));
  // A run names a scene file through the build list, which says what stands there instead.
  const std::string message = std::string(c.problem).substr(std::string(c.problem).find(": ") + 2);
  const bool named = run.find(expected) != std::string::npos ||
                     (run.find(folder.File(c.file) + " (" + message + ")") != std::string::npos);
  EXPECT_TRUE(named) << "expected " << expected << "\nin:\n" << run;
  if (watch) EXPECT_FALSE(watch->Opened()) << "the pipe was opened: a read would have waited for a writer";
}

const DamageCase kDamage[] = {
    {"SceneIsADirectory", "scenes/Everything.json", NotAFile::Directory, "", "",
     "#: a directory, not a file"},
    {"SceneIsALinkLoop", "scenes/Turrets.json", NotAFile::LinkLoop, "", "", "#: a loop of symbolic links"},
    {"SceneIsAPipe", "scenes/Turrets.json", NotAFile::Pipe, "", "", "#: a named pipe (FIFO), not a file"},
    {"TemplateIsAPipe", "prefabs/Turret.json", NotAFile::Pipe, "", "", "#: a named pipe (FIFO), not a file"},
    {"TemplateIsALinkLoop", "prefabs/Turret.json", NotAFile::LinkLoop, "", "", "#: a loop of symbolic links"},
    {"AssetIsAPipe", "assets/Tuning.json", NotAFile::Pipe, "", "", "#: a named pipe (FIFO), not a file"},
    {"AssetIsADirectory", "assets/Tuning.json", NotAFile::Directory, "", "", "#: a directory, not a file"},
    {"BuildListIsAPipe", "build.json", NotAFile::Pipe, "", "", "#: a named pipe (FIFO), not a file"},
    {"BuildListIsALinkLoop", "build.json", NotAFile::LinkLoop, "", "", "#: a loop of symbolic links"},
    {"NumberBeyondADoubleInAnAsset", "assets/Tuning.json", std::nullopt, "3.5", "1e999",
     "#/fields/speed: 1e999 is out of range for any number"},
    {"NegativeNumberBeyondADoubleInATemplate", "prefabs/Turret.json", std::nullopt, "[0, 1, 2]",
     "[0, -1e999, 2]", "#/children/0/children/0/transform/position/1: -1e999 is out of range for any number"},
    {"NumberBeyondADoubleInAScene", "scenes/Everything.json", std::nullopt, "1e-9", "1E+400",
     "#/objects/0/components/0/fields/precise: 1E+400 is out of range for any number"},
};

INSTANTIATE_TEST_SUITE_P(Content, DamagedContent, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContentFiles, EveryEntryNamedLikeAContentFileIsCheckedWhateverItIs) {
  RegisterContentTestTypes();
  ContentFolder folder(kTestContent);
  folder.Replace("scenes/Extra.json", NotAFile::Directory);  // in no build list, still checked
  folder.Replace("prefabs/Loop.json", NotAFile::LinkLoop);
  PipeWatch watch(folder.Path("assets/Pipe.json"));
  folder.Replace("assets/Pipe.json", NotAFile::Pipe);
  Engine engine;
  ContentLibrary library(engine, folder.root);
  const std::string report = Lines(library.CheckAll());
  for (const std::string expected : {folder.File("scenes/Extra.json") + "#: a directory, not a file",
                                     folder.File("prefabs/Loop.json") + "#: a loop of symbolic links",
                                     folder.File("assets/Pipe.json") + "#: a named pipe (FIFO), not a file"})
    EXPECT_NE(report.find(expected), std::string::npos) << expected << "\nin:\n" << report;
  EXPECT_FALSE(watch.Opened());
}

}  // namespace
}  // namespace vantle::testing
