#pragma once
// Seeded mutations of content files, for the tests that feed the reader damaged files: edits
// of the bytes (spans deleted, doubled, cut off; significant characters swapped in) and of the
// JSON tree (values of another kind, edge numbers, members deleted or added, values swapped).

#include <cctype>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/objects/RandomGenerator.h"

namespace vantle::testing {

using Json = nlohmann::json;
using Pointer = Json::json_pointer;

inline int Pick(RandomGenerator& random, size_t count) { return random.Range(0, static_cast<int>(count)); }

// ---- values a mutation puts in ----

inline Json Nested(int depth, const Json& leaf, const char* key) {
  Json value = leaf;
  for (int i = 0; i < depth; ++i) value = key ? Json{{key, Json::array({value})}} : Json::array({value});
  return value;
}

inline Json EdgeNumber(RandomGenerator& random) {
  const Json numbers[] = {0,
                          -1,
                          32,
                          2147483648LL,
                          -2147483649LL,
                          std::numeric_limits<int64_t>::max(),
                          std::numeric_limits<uint64_t>::max(),
                          0.5,
                          -0.0,
                          1e39,
                          1e300,
                          -1e300,
                          5e-324};
  return numbers[Pick(random, std::size(numbers))];
}

inline Json RandomValue(RandomGenerator& random) {
  switch (random.Range(0, 8)) {
    case 0:
      return nullptr;
    case 1:
      return random.Range(0, 2) == 1;
    case 2:
      return EdgeNumber(random);
    case 3: {
      const char* texts[] = {"",       "RED",    "PURPLE",   "../../etc/passwd", "/etc/passwd",
                             "Turret", "target", "Arm/Hand", "#0000FF",          "#GGGGGG",
                             "~1/~0",  "Hit",    "Probe",    "Transform",        "\xc3\xa9\xe6\xbc\xa2"};
      return texts[Pick(random, std::size(texts))];
    }
    case 4:
      return std::string(5000, 'x');
    case 5: {
      const char* objects[] = {
          "{}",
          R"({"object": "target"})",
          R"({"object": "target", "child": "Arm/Hand", "component": "Probe"})",
          R"({"template": "Turret"})",
          R"({"template": "../../etc/passwd"})",
          R"({"asset": "Tuning"})",
          R"({"asset": "../prefabs/Turret"})",
          R"({"childrenOf": {"object": "spawns"}})",
          R"({"euler": [0, 1e300, 0]})",
          R"({"keys": [[0, 0], [1e300, 1], {"time": -1}]})",
          R"({"type": "Probe", "fields": {"muzzle": {"object": "holder"}}})",
          R"({"type": "Transform"})",
          R"({"target": {"object": "target", "component": "Probe"}, "operation": "Add", "argument": 1e300})",
      };
      return Json::parse(objects[Pick(random, std::size(objects))]);
    }
    case 6: {
      const char* lists[] = {"[]",      "[1, 2, 3]", "[0, 0, 0, 0]", "[null]", "[1e300, -1e300, 0.5, 0]",
                             "[[0, 0]]"};
      return Json::parse(lists[Pick(random, std::size(lists))]);
    }
    default: {
      const int depth = random.Range(60, 300);
      return random.Range(0, 2) == 1 ? Nested(depth, Json::object(), "children") : Nested(depth, 1, nullptr);
    }
  }
}

// The kind a JSON value is reported as; numbers of every sort are one kind.
inline int KindOf(const Json& value) { return value.is_number() ? -1 : static_cast<int>(value.type()); }

// ---- structural mutations ----

inline void Collect(const Json& node, const Pointer& at, std::vector<Pointer>& out) {
  out.push_back(at);
  if (node.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it) Collect(*it, at / it.key(), out);
  } else if (node.is_array()) {
    for (size_t i = 0; i < node.size(); ++i) Collect(node[i], at / i, out);
  }
}

// A random value of the document that `keep` accepts; the root when none does.
template <typename Keep>
Pointer PickNode(const Json& document, RandomGenerator& random, Keep keep) {
  std::vector<Pointer> all;
  Collect(document, Pointer(), all);
  std::vector<Pointer> kept;
  for (const Pointer& at : all)
    if (keep(at, document[at])) kept.push_back(at);
  return kept.empty() ? Pointer() : kept[static_cast<size_t>(Pick(random, kept.size()))];
}

inline bool Within(const Pointer& inner, const Pointer& outer) {
  const std::string a = inner.to_string(), b = outer.to_string();
  return a == b || a.rfind(b + "/", 0) == 0;
}

inline void ReplaceWithOtherKind(Json& document, RandomGenerator& random) {
  const Pointer at = PickNode(document, random, [](const Pointer& p, const Json&) { return !p.empty(); });
  Json value = RandomValue(random);
  for (int tries = 0; tries < 20 && KindOf(value) == KindOf(document[at]); ++tries)
    value = RandomValue(random);
  document[at] = std::move(value);
}

inline void ReplaceNumber(Json& document, RandomGenerator& random) {
  const Pointer at = PickNode(document, random, [](const Pointer&, const Json& v) { return v.is_number(); });
  if (!at.empty()) document[at] = EdgeNumber(random);
}

inline void DeleteMember(Json& document, RandomGenerator& random) {
  const Pointer at = PickNode(document, random, [](const Pointer& p, const Json&) { return !p.empty(); });
  if (at.empty()) return;
  Json& parent = document[at.parent_pointer()];
  if (parent.is_object())
    parent.erase(at.back());
  else
    parent.erase(static_cast<size_t>(std::stoul(at.back())));
}

inline void AddKey(Json& document, RandomGenerator& random) {
  const char* keys[] = {"nmae",   "a/b~c",   "",           "objects", "template", "child", "component",
                        "fields", "enabled", "childrenOf", "asset",   "euler",    "type",  "children"};
  const Pointer at = PickNode(document, random, [](const Pointer&, const Json& v) { return v.is_object(); });
  document[at][keys[Pick(random, std::size(keys))]] = RandomValue(random);
}

inline void SwapValues(Json& document, RandomGenerator& random) {
  const auto any = [](const Pointer& p, const Json&) { return !p.empty(); };
  const Pointer a = PickNode(document, random, any);
  for (int tries = 0; tries < 20; ++tries) {
    const Pointer b = PickNode(document, random, any);
    if (Within(a, b) || Within(b, a)) continue;
    std::swap(document[a], document[b]);
    return;
  }
}

// ---- byte mutations ----

inline size_t Position(const std::string& text, RandomGenerator& random) {
  return static_cast<size_t>(Pick(random, text.size() + 1));
}

inline void DeleteSpan(std::string& text, RandomGenerator& random) {
  const size_t at = Position(text, random);
  text.erase(at, static_cast<size_t>(random.Range(1, 17)));
}

inline void DuplicateSpan(std::string& text, RandomGenerator& random) {
  const size_t at = Position(text, random);
  const std::string span = text.substr(at, static_cast<size_t>(random.Range(1, 33)));
  text.insert(Position(text, random), span);
}

inline void ReplaceChar(std::string& text, RandomGenerator& random) {
  const char significant[] = "{}[]\",:0123456789-+.eE\\ /~tfn#\x01\xc3\xff";
  if (text.empty()) return;
  text[Position(text, random) % text.size()] = significant[Pick(random, sizeof significant - 1)];
}

inline void Truncate(std::string& text, RandomGenerator& random) { text.resize(Position(text, random)); }

// A number of the text (or digits inside a text) becomes one that no double holds.
inline void HugeNumber(std::string& text, RandomGenerator& random) {
  const auto inNumber = [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || std::strchr(".eE+-", c) != nullptr;
  };
  std::vector<std::pair<size_t, size_t>> numbers;  // runs of number characters with a digit
  for (size_t i = 0; i < text.size();) {
    size_t end = i;
    bool digit = false;
    for (; end < text.size() && inNumber(text[end]); ++end)
      digit = digit || std::isdigit(static_cast<unsigned char>(text[end]));
    if (digit) numbers.emplace_back(i, end);
    i = end == i ? i + 1 : end;
  }
  if (numbers.empty()) return;
  const auto [at, end] = numbers[static_cast<size_t>(Pick(random, numbers.size()))];
  text.replace(at, end - at, random.Range(0, 2) == 1 ? "1e999" : "-1E+400");
}

// ---- the cases ----

using ByteEdit = void (*)(std::string&, RandomGenerator&);
using TreeEdit = void (*)(Json&, RandomGenerator&);

struct Mutation {
  const char* name;
  ByteEdit bytes;
  TreeEdit tree;
};

inline const Mutation kMutations[] = {
    {"DeleteSpan", DeleteSpan, nullptr},
    {"DuplicateSpan", DuplicateSpan, nullptr},
    {"ReplaceChar", ReplaceChar, nullptr},
    {"Truncate", Truncate, nullptr},
    {"HugeNumber", HugeNumber, nullptr},
    {"ReplaceWithOtherKind", nullptr, ReplaceWithOtherKind},
    {"ReplaceNumber", nullptr, ReplaceNumber},
    {"DeleteMember", nullptr, DeleteMember},
    {"AddKey", nullptr, AddKey},
    {"SwapValues", nullptr, SwapValues},
};

// One to three edits of the mutation's kind.
inline std::string Mutate(const std::string& original, const Mutation& mutation, uint64_t seed) {
  RandomGenerator random(seed);
  const int edits = random.Range(1, 4);
  if (mutation.bytes) {
    std::string text = original;
    for (int i = 0; i < edits; ++i) mutation.bytes(text, random);
    return text;
  }
  Json document = Json::parse(original);
  for (int i = 0; i < edits; ++i) mutation.tree(document, random);
  return document.dump(1);
}

// True when `pointer` names a place of `document` (a JSON pointer that is well formed and there).
inline bool HasPlace(const Json& document, const std::string& pointer) {
  try {
    return !document.is_discarded() && document.contains(Pointer(pointer));
  } catch (const Json::exception&) {
    return false;  // not even a well-formed pointer
  }
}

// Whether a problem of the text `document` was parsed from names a place it has: the empty
// pointer (the whole file) always does; in a text that does not parse (a discarded document)
// only a number that no double holds has a place, which is left unchecked.
inline bool NamesARealPlace(const Json& document, const std::string& pointer, const std::string& message) {
  if (pointer.empty()) return true;
  if (document.is_discarded()) return message.find("is out of range for any number") != std::string::npos;
  return HasPlace(document, pointer);
}

}  // namespace vantle::testing
