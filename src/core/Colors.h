#pragma once
// Team colours. NEUTRAL is the colour of soldiers and buildings nobody owns.

#include <cstdint>
#include <map>
#include <string>

#include "platform/objects/Errors.h"

namespace vantle {

enum class Colors : int32_t { NEUTRAL = 0, BLUE = 1, RED = 2, YELLOW = 3, GREEN = 4 };

const char* ColorName(Colors color);

// The entry of a dictionary keyed by team colour; KeyNotFoundError when the colour has none
// (a configuration mistake: the caller's operation ends before it changes anything).
template <typename V>
const V& ColorEntry(const std::map<Colors, V>& dictionary, Colors color) {
  auto found = dictionary.find(color);
  if (found == dictionary.end())
    throw KeyNotFoundError(std::string("The colour ") + ColorName(color) + " is not in the dictionary");
  return found->second;
}

}  // namespace vantle
