#include "platform/content/JsonText.h"

#include <rapidjson/reader.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/content/FieldReader.h"

namespace vantle {

namespace {

using Json = nlohmann::json;

// A SAX handler that builds the document and knows the JSON pointer of the value being read,
// so that an error can say where it stands. Iterative, like the parser: deep nesting costs
// heap, not stack.
class PlacingBuilder {
 public:
  explicit PlacingBuilder(Json& root) : root_(root) {}

  bool null() { return Put(nullptr); }
  bool boolean(bool value) { return Put(value); }
  bool number_integer(Json::number_integer_t value) { return Put(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return Put(value); }
  bool number_float(Json::number_float_t value, const Json::string_t&) { return Put(value); }
  bool string(Json::string_t& value) { return Put(std::move(value)); }
  bool binary(Json::binary_t& value) { return Put(Json::binary(std::move(value))); }
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool key(Json::string_t& key) {
    key_ = std::move(key);
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& error) {
    constexpr int kNumberOverflow = 406;
    if (error.id == kNumberOverflow) {
      error_ = {PendingPointer(), token + " is out of range for any number"};
      return false;
    }
    const std::string what = error.what();
    const size_t cut = what.find("] ");  // drop the library's "[json.exception.parse_error.101]"
    error_ = {"", "not valid JSON: " + (cut == std::string::npos ? what : what.substr(cut + 2))};
    return false;
  }

  const JsonTextError& error() const { return error_; }

 private:
  struct Container {
    Json* value;
    std::string step;  // its key, or its index, in its parent; escaped only for an error
  };

  // The key or index of the value that comes next in the innermost open container.
  std::string PendingStep() const {
    if (open_.empty()) return "";
    const Json& parent = *open_.back().value;
    return parent.is_array() ? std::to_string(parent.size()) : key_;
  }

  // Only built for an error: a pointer per container would cost time squared in the depth.
  std::string PendingPointer() const {
    std::string pointer;
    for (size_t i = 1; i < open_.size(); ++i) pointer = PointerTo(pointer, open_[i].step);
    if (!open_.empty()) pointer = PointerTo(pointer, PendingStep());
    return pointer;
  }

  Json* Place(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& parent = *open_.back().value;
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    Json& slot = parent[key_];  // a key given twice keeps its last value, as the parser's own
    slot = std::move(value);
    return &slot;
  }

  bool Put(Json value) {
    Place(std::move(value));
    return true;
  }
  bool Open(Json container) {
    std::string step = PendingStep();
    open_.push_back({Place(std::move(container)), std::move(step)});
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  Json& root_;
  std::vector<Container> open_;  // a parent's value never moves while a child is open
  std::string key_;
  JsonTextError error_;
};

// A RapidJSON handler that builds the nlohmann document in the same pass. It keeps no
// pointers: any text it refuses is parsed again by PlacingBuilder, which words the error, so
// the two only have to agree on documents that are valid.
class FastBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, FastBuilder> {
 public:
  explicit FastBuilder(Json& root) : root_(root) {}

  bool Null() { return Put(nullptr); }
  bool Bool(bool value) { return Put(value); }
  // nlohmann keeps a number without a minus sign unsigned and one with it signed ("-0" too).
  bool Int(int value) { return Put(static_cast<Json::number_integer_t>(value)); }
  bool Int64(int64_t value) { return Put(static_cast<Json::number_integer_t>(value)); }
  bool Uint(unsigned value) { return Put(static_cast<Json::number_unsigned_t>(value)); }
  bool Uint64(uint64_t value) { return Put(static_cast<Json::number_unsigned_t>(value)); }
  bool Double(double value) { return Put(value); }
  bool String(const char* text, rapidjson::SizeType length, bool) {
    return Decodable(text, length) && Put(Json::string_t(text, length));
  }
  bool StartObject() { return Open(Json::value_t::object); }
  bool Key(const char* text, rapidjson::SizeType length, bool) {
    if (!Decodable(text, length)) return false;
    key_.assign(text, length);
    return true;
  }
  bool EndObject(rapidjson::SizeType) { return Close(); }
  bool StartArray() {
    Open(Json::value_t::array);
    // Most lists of a content file are short vectors: one allocation instead of three.
    open_.back()->get_ref<Json::array_t&>().reserve(4);
    return true;
  }
  bool EndArray(rapidjson::SizeType) { return Close(); }

 private:
  // RapidJSON lets a lone low surrogate escape (\udc00) through, encoded as ED B0..BF, which
  // nlohmann refuses. Raw input is validated, so such bytes can only come from an escape.
  static bool Decodable(const char* text, size_t length) {
    const char* end = text + length;
    for (const char* at = text;
         (at = static_cast<const char*>(std::memchr(at, 0xED, static_cast<size_t>(end - at)))); ++at)
      if (at + 1 < end && static_cast<unsigned char>(at[1]) >= 0xA0) return false;
    return true;
  }

  Json* Place(Json&& value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& parent = *open_.back();
    if (parent.is_array()) {
      auto& items = parent.get_ref<Json::array_t&>();
      items.push_back(std::move(value));
      return &items.back();
    }
    // A key given twice keeps its last value, as with nlohmann's own parser.
    auto& members = parent.get_ref<Json::object_t&>();
    return &members.insert_or_assign(std::move(key_), std::move(value)).first->second;
  }
  template <typename T>
  bool Put(T&& value) {
    Place(Json(std::forward<T>(value)));
    return true;
  }
  bool Open(Json::value_t kind) {
    open_.push_back(Place(Json(kind)));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  Json& root_;
  std::vector<Json*> open_;
  Json::string_t key_;
};

enum class TextBytes { Ascii, Other, Nul };

// What the bytes of `text` are, eight at a time.
TextBytes Classify(const std::string& text) {
  constexpr uint64_t kHigh = 0x8080808080808080u;
  constexpr uint64_t kLow = 0x0101010101010101u;
  uint64_t high = 0;
  size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    if ((word - kLow) & ~word & kHigh) break;  // a zero byte among these eight
    high |= word;
  }
  for (; at < text.size(); ++at) {
    if (text[at] == '\0') return TextBytes::Nul;
    high |= static_cast<unsigned char>(text[at]);
  }
  return high & kHigh ? TextBytes::Other : TextBytes::Ascii;
}

template <unsigned kFlags>
bool ParseWith(char* text, Json& out) {
  Json document;
  FastBuilder builder(document);
  rapidjson::InsituStringStream stream(text);
  rapidjson::Reader reader;
  if (reader
          .Parse<kFlags | rapidjson::kParseInsituFlag | rapidjson::kParseIterativeFlag |
                 rapidjson::kParseFullPrecisionFlag>(stream, builder)
          .IsError())
    return false;
  out = std::move(document);
  return true;
}

// RapidJSON reads the text, several times faster than nlohmann's lexer, in place in a copy.
// Plain ASCII needs no check of its encoding. A NUL byte would end RapidJSON's input early,
// so such a text goes to nlohmann, as does any text RapidJSON refuses.
bool ParseFast(const std::string& text, Json& out) {
  const TextBytes bytes = Classify(text);
  if (bytes == TextBytes::Nul) return false;
  std::string buffer = text;
  return bytes == TextBytes::Ascii ? ParseWith<0>(buffer.data(), out)
                                   : ParseWith<rapidjson::kParseValidateEncodingFlag>(buffer.data(), out);
}

}  // namespace

bool ParseJsonText(const std::string& text, Json& out, JsonTextError& error) {
  if (ParseFast(text, out)) return true;
  Json document;
  PlacingBuilder builder(document);
  if (!Json::sax_parse(text, &builder)) {
    error = builder.error();
    return false;
  }
  out = std::move(document);
  return true;
}

}  // namespace vantle
