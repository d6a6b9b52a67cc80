// Content texts of any length: a problem quotes only their start and their length, so a
// megabyte name in a file makes a short message.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ContentTypes.h"
#include "platform/content/ContentLibrary.h"

namespace vantle::testing {
namespace {

using Json = nlohmann::json;

// Each case puts one text of a mebibyte in a different place of a scene and looks for its whole
// problem among those reported. Other problems may stand beside it, but none may reach 300 bytes.
TEST(LongContentText, EachProblemQuotesTheStartOfALongTextAndItsLength) {
  // 1u << 20 is 1048576, the byte count spelled out in the expected messages, so the two change
  // together.
  const std::string huge(1u << 20, 'x');
  const std::string shown = "'" + std::string(40, 'x') + "…' (1048576 bytes)";
  const std::string cut = std::string(40, 'x') + "…";  // a key as a pointer shows it
  // The nested braces decide between arrays and objects: a list of key and value pairs becomes an
  // object, any other list an array. This gives {"objects": [{"components": [c]}]}, hence the
  // /objects/0/components/0 in the expected pointers.
  const auto component = [](Json c) { return Json{{"objects", {{{"components", {std::move(c)}}}}}}; };
  const auto everything = [&](const char* field, Json value) {
    return component({{"type", "Everything"}, {"fields", {{field, std::move(value)}}}});
  };
  struct Case {
    const char* name;
    Json scene;
    std::string expected;  // one of the problems, whole
  };
  const Case cases[] = {
      {"component type", component({{"type", huge}}),
       "broken.json#/objects/0/components/0/type: unknown component type " + shown},
      {"field name", component({{"type", "Probe"}, {"fields", {{huge, 1}}}}),
       "broken.json#/objects/0/components/0/fields/" + cut + ": unknown field " + shown + " of Probe"},
      {"object key", Json{{"objects", {{{huge, 1}}}}},
       "broken.json#/objects/0/" + cut + ": unknown key " + shown + " of an object"},
      {"object id", everything("other", {{"object", huge}}),
       "broken.json#/objects/0/components/0/fields/other/object: dangling reference: no object has the id " +
           shown},
      {"enumeration name", everything("team", huge),
       "broken.json#/objects/0/components/0/fields/team: Team has no value " + shown +
           " (one of NEUTRAL, BLUE, RED)"},
      {"colour", everything("tint", huge),
       "broken.json#/objects/0/components/0/fields/tint: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", "
       "found " +
           shown},
      {"text where a reference goes", everything("other", huge),
       "broken.json#/objects/0/components/0/fields/other: expected a reference: null, {\"object\": id} or "
       "{\"template\": name}, found \"" +
           std::string(40, 'x') + "…\" (1048576 bytes)"},
  };
  RegisterContentTestTypes();
  for (const Case& c : cases) {
    Engine engine;
    ContentLibrary library(engine, kTestContent);
    Scene scene = engine.scenes().CreateScene("broken", -1, false);
    // The tree is dumped to text so that it goes through the parser as a file would. The name
    // passed here is what the expected problems start with.
    const auto problems = library.BuildSceneFromText(c.scene.dump(), "broken.json", scene);
    std::string all;
    for (const ContentProblem& problem : problems) {
      EXPECT_LT(problem.ToString().size(), 300u) << c.name;
      all += problem.ToString() + "\n";
    }
    // Every problem was stored with a newline after it, so searching for the expected text plus a
    // newline also proves that the message ends there. The failure output is cut to 2000 bytes.
    EXPECT_NE(all.find(c.expected + "\n"), std::string::npos)
        << c.name << "\nexpected: " << c.expected << "\nfound:\n"
        << all.substr(0, 2000);
  }
}

}  // namespace
}  // namespace vantle::testing
