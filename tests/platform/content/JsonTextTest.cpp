// The content parser reads with RapidJSON and words its errors with nlohmann. Whatever the
// text, the document (or the refusal) must be exactly what nlohmann's own parser gives, down
// to a number being signed, unsigned or floating.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/content/JsonText.h"

namespace vantle::testing {
namespace {

using Json = nlohmann::json;

// Equal values of the same kinds; a float's sign counts, so -0.0 differs from 0.0.
bool Same(const Json& a, const Json& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Json::value_t::array:
      for (size_t i = 0; i < a.size(); ++i)
        if (!Same(a[i], b[i])) return false;
      return a.size() == b.size();
    case Json::value_t::object:
      if (a.size() != b.size()) return false;
      for (auto it = a.begin(); it != a.end(); ++it)
        if (!b.contains(it.key()) || !Same(it.value(), b[it.key()])) return false;
      return true;
    case Json::value_t::number_float:
      return a.get<double>() == b.get<double>() &&
             std::signbit(a.get<double>()) == std::signbit(b.get<double>());
    default:
      return a == b;
  }
}

// The text as a message can show it: bytes outside printable ASCII as \xNN.
std::string Label(const std::string& text) {
  std::string label;
  for (unsigned char c : text) {
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02X", c);
    label += c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c)) : std::string(hex);
  }
  return "'" + label + "'";
}

// A document as text, whatever bytes its strings hold.
std::string Dumped(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

void ExpectAsNlohmann(const std::string& text, const std::string& label) {
  const Json expected = Json::parse(text, nullptr, false);
  Json parsed;
  JsonTextError error;
  const bool ok = ParseJsonText(text, parsed, error);
  if (expected.is_discarded()) {
    EXPECT_FALSE(ok) << label << " is refused by nlohmann, read as " << Dumped(parsed);
    EXPECT_FALSE(error.message.empty()) << label;
  } else {
    ASSERT_TRUE(ok) << label << ": " << error.message;
    EXPECT_TRUE(Same(parsed, expected)) << label << ": " << Dumped(parsed) << " vs " << Dumped(expected);
  }
}

TEST(JsonText, ReadsEveryTextAsNlohmannDoes) {
  const std::string cases[] = {
      // documents and kinds
      "{}", "[]", "null", "true", " \t\r\n[false] ", R"({"b": [1, {"c": null}], "a": "x"})",
      R"({"a": 1, "a": 2})",  // the last of a key given twice
      "\xEF\xBB\xBF{\"bom\": 1}",
      // numbers: signed only with a minus, unsigned up to 2^64, floating beyond or with a point
      "0", "-0", "-0.0", "42", "-42", "4294967296", "-2147483649", "18446744073709551615",
      "18446744073709551616", "-9223372036854775808", "-9223372036854775809",
      "123456789012345678901234567890", "0.1", "0.30000000000000004", "3.14159265358979323846264338327950288",
      "1e23", "1E+2", "2.5e-3", "1e-400", "4.9e-324", "2.2250738585072011e-308", "1.7976931348623157e308",
      "0e999", "1e999", "-1e999", "[1e400]",
      // texts
      R"("\u00e9")", "\"\xC3\xA9\"", R"("\ud83d\ude00")", R"("\u0000")", R"("\"\\\/\b\f\n\r\t")",
      R"({"\u00e9": 1})", "\"\xED\x9F\xBF\"",
      // refused texts
      R"("\udc00")", R"({"\udc00": 1})", R"("\ud800")", R"("\ud800\u0041")", "\"\xC0\xAF\"",
      "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xF5\x80\x80\x80\"", "\"\xE2\x82\"", "\"a\tb\"",
      "\"\x80\"",
      // refused syntax
      "", "   ", "01", "1.", ".5", "+1", "-", "NaN", "Infinity", "[1,]", R"({"a": 1,})", "// c\n{}", "{} x",
      "tru", "nul", "'a'", "[", R"({"a")", "{1: 2}", std::string("{}\0", 3), std::string("[1,\0 2]", 7),
      std::string("\0", 1)};
  for (const std::string& text : cases) ExpectAsNlohmann(text, Label(text));
}

TEST(JsonText, ReadsTheShippedContentAsNlohmannDoes) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator("content")) {
    if (entry.path().extension() != ".json") continue;
    std::ostringstream text;
    text << std::ifstream(entry.path(), std::ios::binary).rdbuf();
    ExpectAsNlohmann(text.str(), entry.path().generic_string());
    ++files;
  }
  EXPECT_GT(files, 0) << "no content/ under the working directory";
}

}  // namespace
}  // namespace vantle::testing
