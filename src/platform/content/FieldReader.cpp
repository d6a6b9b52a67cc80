/*
 * Turns JSON values into typed field values and collects a problem with its JSON pointer for what
 * does not fit, instead of throwing. The visitor in the header picks a reader by the field's type.
 * That reader checks the JSON's kind first, then its contents, and reports through the shared
 * LoadContext. Where a field has a rule and was read without a new problem, the range and file
 * name checks follow. ReportUnknown has to come last, because it compares the object's keys with
 * the names gathered during the visit. The text helpers at the top keep quoted values short enough
 * for one message.
 */
#include "platform/content/FieldReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/content/ContentFile.h"
#include "platform/content/ContentLibrary.h"
#include "platform/objects/Quoted.h"

namespace vantle {

namespace {

// Names only the kind of a value, for messages where the kind itself is wrong; Shown quotes the
// content instead. The default case takes in signed, unsigned and floating-point numbers, which
// the JSON library keeps as separate types.
std::string Describe(const nlohmann::json& json) {
  switch (json.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    case nlohmann::json::value_t::string:
      return "a text";
    case nlohmann::json::value_t::array:
      return "a list";
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "a number";
  }
}

}  // namespace

namespace {

// Counted in bytes of the finished JSON text, quotes and brackets included, not in characters.
constexpr size_t kLongestShown = 60;

// A text as JSON, only as much of it as a message can show: writing a long one whole would
// copy all of it first.
std::string ShownText(const std::string& text) {
  // One byte more than the limit is kept, so that a cut plain text still comes out longer than
  // kLongestShown and Shown knows to end it in "...".
  const nlohmann::json start(std::string(WholeCharacters(text, kLongestShown + 1)));
  // Without the replace handler, dump throws on text that is not valid UTF-8, and writing the
  // message would itself fail.
  return start.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Writes `value` as JSON until the text is long enough to quote; never deeper than a few
// levels, so a maliciously nested value cannot exhaust the stack.
void AppendShown(const nlohmann::json& value, std::string& out, int depth) {
  constexpr int kDeepest = 4;
  // Nested calls share `out`, so its size is the budget for the whole value and not for one level.
  if (out.size() > kLongestShown) return;
  const bool array = value.is_array();
  if (value.is_string()) {
    out += ShownText(value.get_ref<const std::string&>());
    return;
  }
  if (!array && !value.is_object()) {
    out += value.dump();
    return;
  }
  out += array ? '[' : '{';
  // A filled container at depth 4 is written as "[...]" or "{...}" and its items are skipped:
  // [[[[[1]]]]] becomes [[[[[...]]]]]. An empty one needs no dots and stays "[]".
  if (depth >= kDeepest && !value.empty()) out += "...";
  bool first = true;
  // Leaving early at the size limit still adds the closing bracket below. That does no harm, since
  // the text is then over the limit and Shown cuts its end off.
  for (auto it = value.begin(); depth < kDeepest && it != value.end() && out.size() <= kLongestShown; ++it) {
    if (!first) out += ',';
    first = false;
    // Only object iterators have a key; the JSON library throws when key() is called on a list's
    // iterator.
    if (!array) out += ShownText(it.key()) + ":";
    AppendShown(it.value(), out, depth + 1);
  }
  out += array ? ']' : '}';
}

}  // namespace

std::string Shown(const nlohmann::json& value) {
  // A long text says its length too, as every outside text quoted in a message does.
  if (value.is_string() && value.get_ref<const std::string&>().size() > kQuotedBytes) {
    const std::string& text = value.get_ref<const std::string&>();
    // The "…" is added before the text is turned into JSON, so it stands inside the quotes, while
    // the byte count after them is that of the whole text.
    return ShownText(std::string(WholeCharacters(text, kQuotedBytes)) + "…") + " (" +
           std::to_string(text.size()) + " bytes)";
  }
  std::string text;
  AppendShown(value, text, 0);
  if (text.size() <= kLongestShown) return text;
  // Three bytes are held back for the dots, so the result stays within kLongestShown: at most 57
  // bytes of text and "...".
  return std::string(WholeCharacters(text, kLongestShown - 3)) + "...";
}

std::string PointerTo(const std::string& pointer, const std::string& key) {
  // A key is outside text too: a long one is cut as Quoted cuts it (the pointer only ever
  // goes into messages), and control characters would break the message's line.
  const std::string_view shown = WholeCharacters(key, kQuotedBytes);
  std::string escaped;
  // Escapes one byte at a time, so "a/b~c" becomes "a~1b~0c" and neither replacement is escaped
  // again. The cast to unsigned char matters where char is signed: the bytes of a multi-byte
  // character would be negative there, and would pass for control characters.
  for (char c : shown) {
    if (c == '~')
      escaped += "~0";
    else if (c == '/')
      escaped += "~1";
    else
      escaped += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
  }
  if (shown.size() < key.size()) escaped += "…";
  return pointer + "/" + escaped;
}

// Without a problem list the message is dropped and reading goes on, so callers must go by return
// values, not by the list, to learn whether a read worked.
void LoadContext::Problem(const std::string& pointer, std::string message) const {
  if (problems) problems->push_back({file, pointer, std::move(message)});
}

void ReportUnknownKeys(const nlohmann::json& object, const std::string& pointer,
                       std::initializer_list<std::string_view> known, const std::string& suffix,
                       const LoadContext& context) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (std::find(known.begin(), known.end(), it.key()) != known.end()) continue;
    context.Problem(PointerTo(pointer, it.key()), "unknown key " + Quoted(it.key()) + suffix);
  }
}

// typeid is taken of the dereferenced component, which gives its actual class and not the
// Component base. The first match in the object's own order wins; nullptr means none matched. The
// object keeps ownership of the result.
Component* FindComponentNamed(const GameObject& object, const std::string& type) {
  for (const auto& component : object.components())
    if (TypeRegistry::IsA(typeid(*component), type)) return component.get();
  return nullptr;
}

// Call it once the fields have been visited, or each key would count as unknown. The visitor notes
// a rule before it looks for the key in the file, so a rule for a field the file leaves out is not
// reported here.
void FieldReader::ReportUnknown(const std::string& typeName) const {
  const auto among = [](const std::vector<const char*>& names, const std::string& name) {
    // Compares the characters, not the addresses. The lists hold bare pointers, so the names given
    // to the visitor must outlive the reader.
    return std::any_of(names.begin(), names.end(), [&](const char* known) { return name == known; });
  };
  for (auto it = object_.begin(); it != object_.end(); ++it)
    if (!among(visited_, it.key()))
      context_.Problem(PointerTo(pointer_, it.key()),
                       "unknown field " + Quoted(it.key()) + " of " + typeName);
  // A rule whose name is mistyped would check nothing, silently.
  for (const TypeEntry* entry : TypeRegistry::Chain(type_))
    for (const auto& [name, rule] : entry->fields)
      if (!among(ruled_, name))
        context_.Problem(pointer_, "the registration of " + entry->name + " gives a rule for " +
                                       Quoted(name) + ", which is none of its fields");
}

namespace {

// %g drops trailing zeros, so a bound reads "0.5" where std::to_string would give "0.500000". It
// keeps six significant digits, which fits the buffer for any double.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

// Runs after the value has been stored, so an out-of-range value is reported but stays in the
// field. Both bounds are themselves accepted.
void FieldReader::CheckRange(const FieldRule& rule, const Json& json, const std::string& pointer,
                             const char* name, double value) const {
  if (value >= rule.min && value <= rule.max) return;
  context_.Problem(pointer, Shown(json) + " is out of range: " + TypeRegistry::NameOf(type_) + "." + name +
                                " accepts " + Number(rule.min) + " to " + Number(rule.max));
}

void FieldReader::CheckFileName(const FieldRule& rule, const std::string& pointer,
                                const std::string& value) const {
  if (!context_.library || !context_.library->checking()) return;  // a run plays on without the file
  // The name is checked before it is joined to the folder, because the path operator drops
  // everything on its left when the right side is an absolute path.
  if (!ContentLibrary::IsValidName(value)) {
    context_.Problem(pointer,
                     Quoted(value) + " is not a file name (letters, digits, space, '_', '-' and '.')");
    return;
  }
  const std::string file = (context_.library->root() / rule.fileFolder / value).generic_string();
  const std::string problem = FileProblem(file);
  if (!problem.empty()) context_.Problem(pointer, "no file " + file + " (" + problem + ")");
}

// Reports a mistake in a type's registration, not in the file. Apply picks this branch by the
// field's C++ type, for example for a range on a bool, so it shows up only when a file sets that
// field.
void FieldReader::Misapplied(const std::string& pointer, const char* name, const char* rule,
                             const char* kind) const {
  context_.Problem(pointer, "the registration of " + TypeRegistry::NameOf(type_) + " gives " + Quoted(name) +
                                " a " + rule + ", which applies to " + kind + " only");
}

// Hands `ok` back so that callers can check and report in one condition.
bool FieldReader::Expect(const Json& json, const std::string& pointer, bool ok, const char* what) const {
  if (!ok) context_.Problem(pointer, std::string("expected ") + what + ", found " + Describe(json));
  return ok;
}

namespace {

// Whole-number bounds are exclusive above (2^digits), so 64-bit limits survive rounding.
bool InRange(double value, double low, double high, bool integral) {
  const bool above = integral ? value >= high : value > high;
  return std::isfinite(value) && value >= low && !above;
}

std::string OutOfRange(const nlohmann::json& json) { return Shown(json) + " is out of range for this field"; }

}  // namespace

bool FieldReader::ReadNumber(const Json& json, const std::string& pointer, double& out, double low,
                             double high, bool integral) const {
  if (!Expect(json, pointer, json.is_number(), integral ? "a whole number" : "a number")) return false;
  const double value = json.get<double>();
  // Judged by value, not by spelling: 3.0 is accepted for a whole-number field, 3.5 is not.
  if (integral && std::floor(value) != value) {
    context_.Problem(pointer, "expected a whole number, found " + Shown(json));
    return false;
  }
  if (!InRange(value, low, high, integral)) {
    context_.Problem(pointer, OutOfRange(json));
    return false;
  }
  out = value;
  return true;
}

// `out` is written only on success, and the caller casts it to the enumeration. Map keys come
// through here too, wrapped as JSON texts.
bool FieldReader::ReadEnum(const Json& json, const std::string& pointer, std::type_index type,
                           long long& out) const {
  const EnumEntry* entry = TypeRegistry::FindEnum(type);
  if (!entry) {
    context_.Problem(pointer, "the enumeration " + DemangledName(type) + " is not registered");
    return false;
  }
  if (!json.is_string()) {
    context_.Problem(pointer, "expected a " + entry->name + " name (one of " + entry->List() + "), found " +
                                  Describe(json));
    return false;
  }
  auto value = entry->ValueOf(json.get<std::string>());
  if (!value) {
    context_.Problem(pointer, entry->name + " has no value " + Quoted(json.get<std::string>()) + " (one of " +
                                  entry->List() + ")");
    return false;
  }
  out = *value;
  return true;
}

// All or nothing: the numbers are gathered in a local array and copied only once each has passed,
// so a bad third item does not leave the first two changed. `count` must not exceed 4, the size of
// that array.
void FieldReader::ReadFloats(const Json& json, const std::string& pointer, float* out, int count) const {
  bool ok = json.is_array() && json.size() == static_cast<size_t>(count) &&
            std::all_of(json.begin(), json.end(), [](const Json& item) { return item.is_number(); });
  if (!ok) {
    context_.Problem(pointer, "expected a list of " + std::to_string(count) + " numbers, found " +
                                  (json.is_array() ? Shown(json) : Describe(json)));
    return;
  }
  // Every item is a number already: only its range is left to check.
  constexpr double kHighest = std::numeric_limits<float>::max();
  float values[4] = {0, 0, 0, 0};
  for (int i = 0; i < count; ++i) {
    const Json& item = json[static_cast<size_t>(i)];
    // Compared as a double before it is narrowed: 1e39 is a valid double but lies beyond the
    // largest float, about 3.4e38.
    const double value = item.get<double>();
    if (!InRange(value, -kHighest, kHighest, false)) {
      context_.Problem(pointer + "/" + std::to_string(i), OutOfRange(item));
      return;
    }
    values[i] = static_cast<float>(value);
  }
  std::copy(values, values + count, out);
}

void FieldReader::ReadQuat(const Json& json, const std::string& pointer, glm::quat& out) const {
  if (json.is_object()) {
    // Insisting on exactly one key reports extra keys beside "euler". It also guarantees the key
    // exists, which indexing a const JSON object requires.
    if (json.size() != 1 || !json.contains("euler")) {
      context_.Problem(pointer, "expected {\"euler\": [x, y, z]} in degrees, or a quaternion [x, y, z, w]");
      return;
    }
    glm::vec3 degrees(0);
    ReadFloats(json["euler"], pointer + "/euler", &degrees[0], 3);
    out = QuatFromEuler(degrees);
    return;
  }
  glm::vec4 q(0, 0, 0, 1);
  ReadFloats(json, pointer, &q[0], 4);
  if (glm::length(q) < 1e-6f) {
    context_.Problem(pointer, "a rotation quaternion cannot be zero");
    return;
  }
  // The file gives x, y, z, w, while glm's constructor takes w first. Normalizing lets a file give
  // any length: [0, 0, 0, 2] becomes the identity rotation.
  out = glm::normalize(glm::quat(q.w, q.x, q.y, q.z));
}

void FieldReader::ReadColor(const Json& json, const std::string& pointer, Color& out) const {
  if (json.is_string()) {
    const std::string text = json.get<std::string>();
    // Checking every digit first keeps std::stoi below from throwing on a pair such as "GG", or
    // from quietly reading "1G" as 1.
    const bool hex = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                     std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(c); });
    if (!hex) {
      context_.Problem(pointer, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + Quoted(text));
      return;
    }
    // Each pair of digits maps 0 to 255 onto 0 to 1: "#FF8000" gives 1, 128/255 (about 0.502) and
    // 0, with alpha 1 as there is no fourth pair.
    auto channel = [&](size_t at) {
      return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f;
    };
    out = Color(channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f);
    return;
  }
  if (json.is_array() && json.size() == 3) {
    glm::vec3 rgb(0);
    ReadFloats(json, pointer, &rgb[0], 3);
    out = Color(rgb.r, rgb.g, rgb.b, 1);
    return;
  }
  // Other kinds of value end up here as well, and are reported as not being a list of 4 numbers.
  // Starting from the present colour means a refused list puts the same components back.
  glm::vec4 rgba = out.ToVec4();
  ReadFloats(json, pointer, &rgba[0], 4);
  out = Color::FromVec4(rgba);
}

void FieldReader::ReadCurve(const Json& json, const std::string& pointer, AnimationCurve& out) const {
  if (!Expect(json, pointer, json.is_object() && json.contains("keys"), "a curve {\"keys\": [...]}")) return;
  // Starts from a new curve, so a wrap mode the file leaves out takes the default of
  // AnimationCurve, not what `out` held before.
  AnimationCurve curve;
  const Json& keys = json["keys"];
  if (!Expect(keys, pointer + "/keys", keys.is_array(), "a list of keys")) return;
  std::vector<Keyframe> frames;
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string keyPointer = pointer + "/keys/" + std::to_string(i);
    const Json& key = keys[i];
    Keyframe frame;
    if (key.is_array() && (key.size() == 2 || key.size() == 4)) {
      // Zeros stand in for tangents that are not given: [0.5, 2] is time 0.5 and value 2 with both
      // tangents 0.
      float values[4] = {0, 0, 0, 0};
      ReadFloats(key, keyPointer, values, static_cast<int>(key.size()));
      frame = {values[0], values[1], values[2], values[3]};
    } else if (key.is_object()) {
      FieldReader reader(key, keyPointer, context_);
      reader("time", frame.time);
      reader("value", frame.value);
      reader("inTangent", frame.inTangent);
      reader("outTangent", frame.outTangent);
      reader.ReportUnknown("Keyframe");
    } else {
      context_.Problem(
          keyPointer,
          "expected a key [time, value], [time, value, in, out] or an object, found " + Describe(key));
      // Skips only this key, so one load reports the problems of all the keys.
      continue;
    }
    frames.push_back(frame);
  }
  curve.SetKeys(std::move(frames));
  // Visits the same object again for its remaining fields. "keys" has to be marked as known, or
  // ReportUnknown would complain about it.
  FieldReader modes(json, pointer, context_);
  modes.MarkKnown("keys");  // read above
  modes("preWrapMode", curve.preWrapMode);
  modes("postWrapMode", curve.postWrapMode);
  modes.ReportUnknown("AnimationCurve");
  out = std::move(curve);
}

}  // namespace vantle
