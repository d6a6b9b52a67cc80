#pragma once
// The colour configuration every army object is painted from: `colorConfig` of the game data.

#include "core/ConfigAssets.h"

namespace vantle {

// MissingReferenceError when the game data has no colour configuration.
const ColorConfiguration& TeamColors();

}  // namespace vantle
