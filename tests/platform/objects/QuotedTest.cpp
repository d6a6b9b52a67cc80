// Outside texts quoted in messages: whole when short, else their start and their length.
#include <gtest/gtest.h>

#include <string>

#include "platform/objects/Quoted.h"

namespace vantle::testing {
namespace {

TEST(Quoted, ALongTextShowsItsStartAndItsLengthAndAnyTextStaysOnOneLine) {
  const std::string forty(40, 'a');
  struct Case {
    const char* name;
    std::string text;
    std::string quoted;
  };
  const Case cases[] = {
      {"short", "World-1", "'World-1'"},
      {"empty", "", "''"},
      {"forty bytes", forty, "'" + forty + "'"},
      {"one more", forty + "b", "'" + forty + "…' (41 bytes)"},
      {"control characters", "a\nb\r\x1b[2Jc\x7f", "'a b  [2Jc '"},
      // The cut never splits a character: "é" (two bytes) would end at byte 41.
      {"a character across the cut", std::string(39, 'a') + "é" + forty,
       "'" + std::string(39, 'a') + "…' (81 bytes)"},
      {"bytes that are no UTF-8", std::string(60, '\x80'), "'" + std::string(40, '\x80') + "…' (60 bytes)"},
      {"a line break past the cut", forty + "\n" + forty, "'" + forty + "…' (81 bytes)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Quoted(c.text), c.quoted) << c.name;
    // The excerpt is the same without the quotes.
    std::string bare = c.quoted;
    bare.erase(0, 1);
    bare.erase(bare.find('\''), 1);
    EXPECT_EQ(Excerpt(c.text), bare) << c.name;
  }
}

TEST(Quoted, AHundredMegabyteTextMakesAShortMessage) {
  const std::string huge(100u << 20, 'W');
  EXPECT_EQ(Quoted(huge), "'" + std::string(40, 'W') + "…' (104857600 bytes)");
}

}  // namespace
}  // namespace vantle::testing
