#pragma once
// Outside text (a stored preference, a command-line value, a text from a content file) as a
// message quotes it. Anyone can make such a text as long as they like, and a message shows
// only its start and its length: a 100 MB stored value must not make a 100 MB log line.
// Control characters (a line break, an escape) show as spaces, so the text never starts a
// line of its own in the log.

#include <cstddef>
#include <string>
#include <string_view>

namespace vantle {

// The most bytes of an outside text a message shows.
inline constexpr size_t kQuotedBytes = 40;

// The longest start of `text` of at most `most` bytes that ends at a whole UTF-8 character.
std::string_view WholeCharacters(std::string_view text, size_t most);

// `text` whole when it is at most kQuotedBytes long, else its start and its length:
// "first forty bytes… (104857600 bytes)".
std::string Excerpt(std::string_view text);

// The same in single quotes: 'World-1', or 'first forty bytes…' (104857600 bytes).
std::string Quoted(std::string_view text);

}  // namespace vantle
