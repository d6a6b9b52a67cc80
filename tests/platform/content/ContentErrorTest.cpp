// Broken content files: every problem names its file and JSON pointer, and nothing loads.
#include <gtest/gtest.h>

#include "ContentTypes.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Registration.h"

namespace vantle::testing {
namespace {

// Relative to the working directory, and repeated in the expected messages of the table, so the
// two have to change together.
const char* const kBroken = "tests/platform/content/broken";

// One broken scene text, the content folder its templates and assets are looked up in, and a
// problem it must cause.
struct BrokenCase {
  // Becomes part of the test's name, so it must be unique in the table and consist of letters,
  // digits and underscores.
  const char* name;
  const char* root;
  const char* text;
  // Compared up to the end of the line, so a message that goes on after this text does not match.
  std::string expected;  // one of the problems, whole
};

// GoogleTest finds this by the type's namespace and prints the name for a case; otherwise it would
// dump the bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

// One line per problem, each with its newline, and an empty text for none. The newline is what
// lets the tests tell a whole message from the beginning of a longer one.
std::string Problems(const std::vector<ContentProblem>& problems) {
  std::string all;
  for (const ContentProblem& problem : problems) all += problem.ToString() + "\n";
  return all;
}

class BrokenScene : public ::testing::TestWithParam<BrokenCase> {};

// Builds the text straight into an empty scene, without the build list. The expected problem has
// to be among those found, but others may stand beside it; on a failure all of them are printed.
TEST_P(BrokenScene, ReportsTheFilePointerAndWhatWasExpected) {
  RegisterContentTestTypes();
  Engine engine;
  ContentLibrary library(engine, GetParam().root);
  Scene scene = engine.scenes().CreateScene("broken", -1, false);
  const auto problems = library.BuildSceneFromText(GetParam().text, "broken.json", scene);
  EXPECT_NE(Problems(problems).find(GetParam().expected + "\n"), std::string::npos)
      << "expected: " << GetParam().expected << "\nfound:\n"
      << Problems(problems);
  // Nothing half-built stays behind.
  engine.Frame(1.0 / 60);
  // Looked at after a whole frame, so objects that are destroyed at its end count as gone.
  EXPECT_TRUE(scene.GetRootGameObjects().empty());
}

// Pointers count from 0, so objects/1 is the second object. The truncated text has 25 characters,
// hence the error at column 26. 1e300 fits a double but not a float, while 1e999 fits neither, so
// their messages differ. 4294967297 is 2^32 + 1 and would pass as 1 if it were cut to 32 bits. A
// cycle is reported in the file that closes it: the scene names Alpha, Alpha leads to Beta, and
// Beta's child names Alpha again, so the problem stands in Beta.json.
const BrokenCase kCases[] = {
    {"TruncatedJson", kTestContent, R"({"objects": [{"name": "a")",
     "broken.json#: not valid JSON: parse error at line 1, column 26: syntax error while parsing object - "
     "unexpected "
     "end of input; expected '}'"},
    {"WrongType", kTestContent,
     R"({"objects": [{"components": [{"type": "Probe", "fields": {"hits": "many"}}]}]})",
     "broken.json#/objects/0/components/0/fields/hits: expected a whole number, found a text"},
    {"UnknownField", kTestContent,
     R"({"objects": [{"components": [{"type": "Probe", "fields": {"hitz": 1}}]}]})",
     "broken.json#/objects/0/components/0/fields/hitz: unknown field 'hitz' of Probe"},
    {"UnknownObjectKey", kTestContent, R"({"objects": [{"nmae": "typo"}]})",
     "broken.json#/objects/0/nmae: unknown key 'nmae' of an object"},
    {"DanglingReference", kTestContent,
     R"({"objects": [{"components": [{"type": "Probe", "fields": {"muzzle": {"object": "nowhere"}}}]}]})",
     "broken.json#/objects/0/components/0/fields/muzzle/object: dangling reference: no object has the id "
     "'nowhere'"},
    {"UnknownEnumName", kTestContent,
     R"({"objects": [{"components": [{"type": "Everything", "fields": {"team": "PURPLE"}}]}]})",
     "broken.json#/objects/0/components/0/fields/team: Team has no value 'PURPLE' (one of NEUTRAL, BLUE, "
     "RED)"},
    {"UnknownComponentType", kTestContent, R"({"objects": [{"components": [{"type": "Dragon"}]}]})",
     "broken.json#/objects/0/components/0/type: unknown component type 'Dragon'"},
    {"TemplateIncludingItself", kBroken, R"({"objects": [{"template": "Ouroboros"}]})",
     "tests/platform/content/broken/prefabs/Ouroboros.json#/children/0/template: template cycle: Ouroboros "
     "-> "
     "Ouroboros"},
    {"TemplatesIncludingEachOther", kBroken, R"({"objects": [{"template": "Alpha"}]})",
     "tests/platform/content/broken/prefabs/Beta.json#/children/0/template: template cycle: Alpha -> Beta -> "
     "Alpha"},
    {"MissingTemplateFile", kTestContent, R"({"objects": [{"template": "Nowhere"}]})",
     "tests/platform/content/sample/prefabs/Nowhere.json#: file not found"},
    {"TemplateNameWithAPath", kTestContent, R"({"objects": [{"template": "../scenes/Everything"}]})",
     "broken.json#/objects/0/template: '../scenes/Everything' is not a valid template name (letters, digits, "
     "space, "
     "'_', '-' and '.' only)"},
    {"AssetCycle", kBroken,
     R"({"objects": [{"components": [{"type": "Everything", "fields": {"settings": {"asset": "Loop"}}}]}]})",
     "tests/platform/content/broken/assets/Loop.json#/fields/fallback/asset: asset cycle: Loop -> Loop"},
    {"AssetOfAnotherType", kTestContent,
     R"({"objects": [{"components": [{"type": "Everything", "fields": {"settings": {"asset": "Red"}}}]}]})",
     "broken.json#/objects/0/components/0/fields/settings: asset 'Red' is a Material, expected a Settings"},
    {"UnknownOperation", kTestContent,
     R"({"objects": [{"id": "p", "components": [{"type": "Probe"}, {"type": "Everything", "fields":
        {"onClick": {"target": {"object": "p", "component": "Probe"}, "operation": "Explode"}}}]}]})",
     "broken.json#/objects/0/components/1/fields/onClick/operation: Probe has no operation 'Explode'"},
    {"MissingArgument", kTestContent,
     R"({"objects": [{"id": "p", "components": [{"type": "Probe"}, {"type": "Everything", "fields":
        {"onScore": {"target": {"object": "p", "component": "Probe"}, "operation": "Add"}}}]}]})",
     "broken.json#/objects/0/components/1/fields/onScore: Probe.Add needs an \"argument\""},
    {"WrongVectorLength", kTestContent, R"({"objects": [{"transform": {"position": [1, 2]}}]})",
     "broken.json#/objects/0/transform/position: expected a list of 3 numbers, found [1,2]"},
    {"FloatOutOfRange", kTestContent, R"({"objects": [{"transform": {"position": [1e300, 0, 0]}}]})",
     "broken.json#/objects/0/transform/position/0: 1e+300 is out of range for this field"},
    {"ArgumentOutOfRange", kTestContent,
     R"({"objects": [{"id": "p", "components": [{"type": "Probe"}, {"type": "Everything", "fields":
        {"onScore": {"target": {"object": "p", "component": "Probe"}, "operation": "Add", "argument": 4294967297}}}]}]})",
     "broken.json#/objects/0/components/1/fields/onScore/argument: 4294967297 is out of range for this "
     "field"},
    {"DuplicateId", kTestContent, R"({"objects": [{"id": "x"}, {"id": "x"}]})",
     "broken.json#/objects/1/id: the id 'x' is used twice in this file"},
    {"NotAScene", kTestContent, R"([1, 2, 3])", "broken.json#: expected a scene {\"objects\": [...]}"},
    {"NumberBeyondADouble", kTestContent, R"({"objects": [{"transform": {"position": [0, 1e999, 0]}}]})",
     "broken.json#/objects/0/transform/position/1: 1e999 is out of range for any number"},
    {"ValueOutsideItsRange", kTestContent,
     R"({"objects": [{"components": [{"type": "Everything", "fields": {"ratio": 1.5}}]}]})",
     "broken.json#/objects/0/components/0/fields/ratio: 1.5 is out of range: Everything.ratio accepts 0 to "
     "1"},
    {"VectorComponentOutsideItsRange", kTestContent,
     R"({"objects": [{"components": [{"type": "Everything", "fields": {"v3": [0, 0, -500]}}]}]})",
     "broken.json#/objects/0/components/0/fields/v3/2: -500 is out of range: Everything.v3 accepts -100 to "
     "100"},
    {"ListItemOutsideItsRange", kTestContent,
     R"({"objects": [{"components": [{"type": "Everything", "fields": {"numbers": [1, 11]}}]}]})",
     "broken.json#/objects/0/components/0/fields/numbers/1: 11 is out of range: Everything.numbers accepts 0 "
     "to 10"},
    {"NestedFieldOutsideItsRange", kTestContent,
     R"({"objects": [{"components": [{"type": "Everything", "fields": {"rows": [{"price": -0.5}]}}]}]})",
     "broken.json#/objects/0/components/0/fields/rows/0/price: -0.5 is out of range: Row.price accepts 0 to "
     "1000"},
};

// The case's name replaces the running number in the test's name, so a failure tells which row
// broke.
INSTANTIATE_TEST_SUITE_P(Content, BrokenScene, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each of the 5000 children adds an object and a list, about 10000 levels of JSON in all. Parsing
// them must survive too, not just the building of objects, which stops at its limit of 64.
TEST(ContentErrors, AbsurdlyDeepNestingIsAProblemNotAStackOverflow) {
  RegisterContentTestTypes();
  Engine engine;
  ContentLibrary library(engine, kTestContent);
  std::string text = R"({"objects": [)";
  for (int i = 0; i < 5000; ++i) text += R"({"children": [)";
  // Closes in reverse order, the list before the object that holds it; the innermost list stays
  // empty.
  for (int i = 0; i < 5000; ++i) text += "]}";
  text += "]}";
  const auto problems =
      library.BuildSceneFromText(text, "deep.json", engine.scenes().CreateScene("deep", -1, false));
  // A piece of the message is enough here, without the long pointer before it.
  EXPECT_NE(Problems(problems).find("objects are nested more than 64 deep"), std::string::npos);
}

// Fifty Probes may stand in a scene; the fifty-first, here in a copy of a template, is one
// too many and is named where it stands.
TEST(ContentErrors, ComponentsBeyondTheirCountPerSceneAreAProblemCopiesOfTemplatesIncluded) {
  RegisterContentTestTypes();
  Engine engine;
  ContentLibrary library(engine, kTestContent);
  std::string objects;
  // Each entry ends in a comma, ready for another to follow; the two texts below deal with the
  // last one differently.
  for (int i = 0; i < 30; ++i) objects += R"({"components": [{"type": "Probe"}]},)";
  // A copy of Turret brings one Probe, so these 20 and the 30 above make exactly 50.
  for (int i = 0; i < 20; ++i) objects += R"({"template": "Turret"},)";
  // Two more copies make 52 Probes. The entries 0 to 49 are within the limit, 50 is the first
  // beyond it and 51 the second.
  const std::string full =
      R"({"objects": [)" + objects + R"({"template": "Turret"}, {"template": "Turret"}]})";
  // Cuts off the last comma, which JSON does not allow before the closing bracket.
  const std::string fifty = R"({"objects": [)" + objects.substr(0, objects.size() - 1) + "]}";
  // The limit itself is still allowed. Comparing the text with "", rather than asking whether the
  // list is empty, prints the problems on a failure.
  EXPECT_EQ(Problems(library.BuildSceneFromText(fifty, "fifty.json",
                                                engine.scenes().CreateScene("fifty", -1, false))),
            "");
  // The whole report is compared: entry 51 is over the limit as well but adds no second line. The
  // count also starts anew for each scene, or the 50 Probes built just before by the same library
  // would push the first problem to entry 0.
  EXPECT_EQ(
      Problems(library.BuildSceneFromText(full, "full.json", engine.scenes().CreateScene("full", -1, false))),
      "full.json#/objects/50: one Probe too many: a scene holds at most 50\n");
}

// A rule whose field name is mistyped, or that does not fit its field's kind, would check
// nothing: the reader says so wherever the type is read.
class Misruled : public Component {
 public:
  // The field that the mistyped rule misses.
  int count = 0;
  // A text, which has no order that a range of numbers could check.
  std::string label;
  // Hands each field with its name to the visitor. These names are the ones the JSON uses and the
  // rules of the registration have to match.
  template <typename V>
  void Fields(V& v) {
    v("count", count);
    v("label", label);
  }
};

// Registering the wrong rules goes through; they come to light when a scene with the type is read.
TEST(ContentErrors, AFieldRuleThatFitsNoFieldIsReported) {
  RegisterContentTestTypes();
  // The first rule names no field of the class, the second names a field that is not a number.
  Register<Misruled>("Misruled").Range("cuont", 0, 1).Range("label", 0, 1);
  Engine engine;
  ContentLibrary library(engine, kTestContent);
  // The text sets just the label. The rule for 'cuont' is reported all the same, at the fields as
  // a whole, since there is no field it could point to.
  const std::string report = Problems(library.BuildSceneFromText(
      R"({"objects": [{"components": [{"type": "Misruled", "fields": {"label": "x"}}]}]})", "rules.json",
      engine.scenes().CreateScene("rules", -1, false)));
  for (const char* expected : {"rules.json#/objects/0/components/0/fields/label: the registration of "
                               "Misruled gives 'label' a range, "
                               "which applies to numbers only",
                               "rules.json#/objects/0/components/0/fields: the registration of Misruled "
                               "gives a rule for 'cuont', which "
                               "is none of its fields"})
    EXPECT_NE(report.find(expected), std::string::npos) << expected << "\nin:\n" << report;
}

// Runs the whole way of a scene load, from the build list through the frames, where the table
// above calls the builder directly. The problems end up in the log and the operation counts as
// failed.
TEST(ContentErrors, ABrokenSceneIsNotLoadedAndTheGameGoesOn) {
  RegisterContentTestTypes();
  Engine engine;
  // Stands before the content is set up, so errors from there on are caught.
  LogCapture log;
  SetContent(engine, std::make_unique<ContentLibrary>(engine, kBroken));
  // Listing the scenes of the folder gives no problem although one of them is broken: its faults
  // show when it is built.
  ASSERT_TRUE(ContentOf(engine).RegisterBuild(engine.scenes()).empty());
  // Made before the load starts, in the scene that is active then, to show that a failed load
  // leaves that scene alone.
  GameObject& survivor = CreateObject("survivor");
  AsyncOperation load = engine.scenes().LoadSceneAsync("Broken");
  engine.Frame(1.0 / 60);
  engine.Frame(1.0 / 60);
  // The outcome can be read from the operation too, so a caller need not search the log.
  EXPECT_TRUE(load.failed());
  EXPECT_TRUE(
      log.HasError("tests/platform/content/broken/scenes/Broken.json#/objects/1/components/0/fields/muzzle/"
                   "object: dangling "
                   "reference"));
  // Beside the problem itself, a second error names the scene that was not loaded.
  EXPECT_TRUE(log.HasError("Scene 'Broken' could not be built"));
  EXPECT_EQ(engine.FindFirst<Probe>(), nullptr);  // not even the good half
  EXPECT_FALSE(survivor.IsDestroyed());
  // The scene from before the load is still the active one.
  EXPECT_EQ(engine.scenes().GetActiveScene(), survivor.scene());
}

// One call has to find the faults of scenes, templates and assets alike, going on after each
// broken file. The cycles are found from the files themselves, without a scene text that leads to
// them as in the table.
TEST(ContentErrors, TheCheckListsEveryBrokenFile) {
  RegisterContentTestTypes();
  Engine engine;
  ContentLibrary library(engine, kBroken);
  const std::string report = Problems(library.CheckAll());
  // Pieces without the folder in front and without the end of the line, so they match less
  // strictly than the table's messages.
  for (const char* expected :
       {"scenes/Broken.json#/objects/1/components/0/fields/muzzle/object: dangling reference",
        "prefabs/Ouroboros.json#/children/0/template: template cycle: Ouroboros -> Ouroboros",
        "prefabs/Beta.json#/children/0/template: template cycle: Alpha -> Beta -> Alpha",
        "assets/Loop.json#/fields/fallback/asset: asset cycle: Loop -> Loop",
        "assets/Wrong.json#/type: unknown asset type 'Spaceship'"})
    EXPECT_NE(report.find(expected), std::string::npos) << expected << "\nin:\n" << report;
}

}  // namespace
}  // namespace vantle::testing
