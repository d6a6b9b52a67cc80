#include "platform/objects/Quoted.h"

namespace vantle {

namespace {

std::string OnOneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return line;
}

std::string Length(size_t bytes) { return " (" + std::to_string(bytes) + " bytes)"; }

}  // namespace

std::string_view WholeCharacters(std::string_view text, size_t most) {
  if (text.size() <= most) return text;
  // Back off the continuation bytes (10xxxxxx) of a character the cut would split: at most
  // three, so bytes that are no UTF-8 are cut where they are.
  size_t end = most;
  for (int back = 0; back < 3 && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++back)
    --end;
  if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) end = most;
  return text.substr(0, end);
}

std::string Excerpt(std::string_view text) {
  if (text.size() <= kQuotedBytes) return OnOneLine(text);
  return OnOneLine(WholeCharacters(text, kQuotedBytes)) + "…" + Length(text.size());
}

std::string Quoted(std::string_view text) {
  if (text.size() <= kQuotedBytes) return "'" + OnOneLine(text) + "'";
  return "'" + OnOneLine(WholeCharacters(text, kQuotedBytes)) + "…'" + Length(text.size());
}

}  // namespace vantle
