/*
 * Gives each team colour its enumerator's spelling, which ColorEntry puts into its error text.
 */
#include "core/Colors.h"

namespace vantle {

const char* ColorName(Colors color) {
  switch (color) {
    case Colors::NEUTRAL:
      return "NEUTRAL";
    case Colors::BLUE:
      return "BLUE";
    case Colors::RED:
      return "RED";
    case Colors::YELLOW:
      return "YELLOW";
    case Colors::GREEN:
      return "GREEN";
  }
  // Reached only by a value outside the enumerators, such as 7 cast to Colors.
  return "unknown";
}

}  // namespace vantle
